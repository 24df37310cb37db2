/*
 * Whole-block questions go through all six maps in turn, so a further kind must join both Has and
 * empty; Clear assigns a fresh block and needs no such edit.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace eng {

bool MaterialPropertyBlock::Has(std::string_view name) const {
    return FindFloat(name) || FindInt(name) || FindColor(name) || FindVector(name) || FindMatrix(name) ||
           FindTexture(name);
}

bool MaterialPropertyBlock::empty() const {
    return _floats.empty() && _ints.empty() && _colors.empty() && _vectors.empty() && _matrices.empty() &&
           _textures.empty();
}

void MaterialPropertyBlock::Clear() { *this = MaterialPropertyBlock(); }

} // namespace eng
