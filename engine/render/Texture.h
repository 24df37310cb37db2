#pragma once
// Base of the images materials and cameras use. Data only: the GPU copy
// belongs to the back end, which keeps it in gpuData and re-uploads when
// version() has moved on since it last looked.
#include <memory>
#include <string>

namespace eng {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

class Texture {
public:
    virtual ~Texture() = default;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int width() const { return _width; }
    int height() const { return _height; }

    FilterMode filterMode() const { return _filter; }
    void SetFilterMode(FilterMode mode) { _filter = mode; Touch(); }
    TextureWrapMode wrapMode() const { return _wrap; }
    void SetWrapMode(TextureWrapMode mode) { _wrap = mode; Touch(); }

    // Rises on every change the GPU copy must follow.
    unsigned version() const { return _version; }

    // The back end's objects for this texture; never copied, freed with it.
    mutable std::shared_ptr<void> gpuData;

protected:
    Texture() = default;
    Texture(int width, int height) : _width(width), _height(height) {}
    // Copies carry the image and settings, not the GPU objects.
    Texture(const Texture& o) : _name(o._name), _width(o._width), _height(o._height), _filter(o._filter), _wrap(o._wrap) {}
    Texture& operator=(const Texture&) = delete;
    void SetSize(int width, int height) { _width = width; _height = height; Touch(); }
    void Touch() { ++_version; }

private:
    std::string _name;
    int _width = 0;
    int _height = 0;
    FilterMode _filter = FilterMode::Bilinear;
    TextureWrapMode _wrap = TextureWrapMode::Repeat;
    unsigned _version = 0;
};

} // namespace eng
