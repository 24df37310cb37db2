/*
 * Shader values sit in six ordered maps, one per value type, so the same name may hold a float and
 * a texture at once. Setters go through Put, which inserts or overwrites, and lookups go through
 * Find, which hands out a pointer into the map or null. Nothing is converted between kinds: a
 * value set as an int is not seen by FindFloat.
 */
#pragma once
// Named shader values of each kind: floats, ints, colours, vectors,
// matrices and textures. Materials and the global shader values keep theirs
// in one; each kind has its own names. Kept in name order so a back end
// walks them deterministically.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace eng {

class Texture;

class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float v) { Put(_floats, name, v); }
    void SetInt(std::string_view name, int v) { Put(_ints, name, v); }
    void SetColor(std::string_view name, Color v) { Put(_colors, name, v); }
    void SetVector(std::string_view name, Vector4 v) { Put(_vectors, name, v); }
    void SetMatrix(std::string_view name, const Matrix4x4& v) { Put(_matrices, name, v); }
    // A null texture is stored like any other value: FindTexture then returns a non-null pointer
    // to an empty shared_ptr, and Has reports the name as set.
    void SetTexture(std::string_view name, std::shared_ptr<Texture> v) { Put(_textures, name, std::move(v)); }

    const float* FindFloat(std::string_view name) const { return Find(_floats, name); }
    const int* FindInt(std::string_view name) const { return Find(_ints, name); }
    const Color* FindColor(std::string_view name) const { return Find(_colors, name); }
    const Vector4* FindVector(std::string_view name) const { return Find(_vectors, name); }
    const Matrix4x4* FindMatrix(std::string_view name) const { return Find(_matrices, name); }
    const std::shared_ptr<Texture>* FindTexture(std::string_view name) const { return Find(_textures, name); }

    // Set under any kind.
    bool Has(std::string_view name) const;
    bool empty() const;
    void Clear();

    const std::map<std::string, float, std::less<>>& floats() const { return _floats; }
    const std::map<std::string, int, std::less<>>& ints() const { return _ints; }
    const std::map<std::string, Color, std::less<>>& colors() const { return _colors; }
    const std::map<std::string, Vector4, std::less<>>& vectors() const { return _vectors; }
    const std::map<std::string, Matrix4x4, std::less<>>& matrices() const { return _matrices; }
    const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const { return _textures; }

private:
    // The transparent std::less<> lets find compare the string_view directly, so a std::string is
    // built just for a new name. Overwriting reuses the map node, so pointers from an earlier Find
    // stay valid and see the new value.
    template <class M, class V>
    static void Put(M& m, std::string_view name, V&& v) {
        auto it = m.find(name);
        if (it == m.end()) m.emplace(std::string(name), std::forward<V>(v));
        else it->second = std::forward<V>(v);
    }
    // The pointer refers to the stored value itself and dangles once that entry is gone, for
    // instance after Clear.
    template <class M>
    static const typename M::mapped_type* Find(const M& m, std::string_view name) {
        auto it = m.find(name);
        return it == m.end() ? nullptr : &it->second;
    }

    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, int, std::less<>> _ints;
    std::map<std::string, Color, std::less<>> _colors;
    std::map<std::string, Vector4, std::less<>> _vectors;
    std::map<std::string, Matrix4x4, std::less<>> _matrices;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
};

} // namespace eng
