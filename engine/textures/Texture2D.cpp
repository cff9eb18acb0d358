// Texture2D.cpp — GL uploads of whole textures and sub-rectangles. Each call restores the 2D texture
// binding it found, so the renderer's idea of what is bound stays true.
#include "engine/textures/Texture2D.h"

#include "engine/platform/Log.h"
#include "engine/textures/GLErrors.h"
#include "engine/textures/Image.h"

#include <algorithm>

namespace engine {
namespace {

constexpr const char* kTag = "Texture2D";

// Reads only the fourth byte of each 4-byte texel and stops at the first that is not 255. Zero
// texels give true, so callers rule out empty sizes first.
bool everyTexelOpaque(const uint8_t* rgba, std::size_t texels) {
    for (std::size_t i = 0; i < texels; ++i)
        if (rgba[i * 4 + 3] != 255) return false;
    return true;
}

// OpenGL ES 2 wants the internal format and the pixel format to match, so upload() passes this one
// value for both.
GLenum glFormat(Texture2D::PixelFormat format) {
    return format == Texture2D::PixelFormat::A8 ? GL_ALPHA : GL_RGBA;
}

// Binds a texture for the lifetime of the scope and puts the previous binding back.
class ScopedBinding {
public:
    // Reads and sets the binding of whichever texture unit is active, so that unit must not change
    // while the object lives.
    explicit ScopedBinding(GLuint name) {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &_previous);
        glBindTexture(GL_TEXTURE_2D, name);
    }
    ~ScopedBinding() { glBindTexture(GL_TEXTURE_2D, GLuint(_previous)); }
    ScopedBinding(const ScopedBinding&) = delete;
    ScopedBinding& operator=(const ScopedBinding&) = delete;

private:
    GLint _previous = 0;
};

}  // namespace

Texture2D::~Texture2D() {
    // The name is 0 until an upload gets far enough to create one, so a deferred texture dropped
    // before then makes no GL call here.
    if (_name) glDeleteTextures(1, &_name);
}

bool Texture2D::initWithImage(Image* image, bool retainImage) {
    if (!image || image->isEmpty()) {
        log(kTag, "initWithImage: no image");
        return false;
    }
    if (!initWithData(image->getData(), PixelFormat::RGBA8888, image->getWidth(), image->getHeight(),
                      image->hasPremultipliedAlpha()))
        return false;
    // Reached only after a successful upload, so a failed one leaves the retained image as it was.
    if (retainImage) _image = image;
    return true;
}

bool Texture2D::initWithData(const void* pixels, PixelFormat format, int pixelsWide, int pixelsHigh,
                             bool premultipliedAlpha) {
    if (!pixels || pixelsWide <= 0 || pixelsHigh <= 0) {
        log(kTag, "initWithData: no pixels for a %d x %d texture", pixelsWide, pixelsHigh);
        return false;
    }
    _format = format;
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _premultipliedAlpha = premultipliedAlpha;
    const bool opaque = format == PixelFormat::RGBA8888 &&
                        everyTexelOpaque(static_cast<const uint8_t*>(pixels), std::size_t(pixelsWide) * std::size_t(pixelsHigh));
    // All or nothing: one translucent texel in row 60 of 100 gives 0, not 60.
    _opaqueRows = opaque ? pixelsHigh : 0;
    return upload(pixels);
}

bool Texture2D::initWithSize(PixelFormat format, int pixelsWide, int pixelsHigh, bool premultipliedAlpha) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        log(kTag, "initWithSize: refusing a %d x %d texture", pixelsWide, pixelsHigh);
        return false;
    }
    _format = format;
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _premultipliedAlpha = premultipliedAlpha;
    // Undefined texels can't count as opaque; updateWithData raises this as bands arrive.
    _opaqueRows = 0;
    return upload(nullptr);
}

bool Texture2D::initWithImageDeferred(Image* image) {
    if (!image || image->isEmpty()) {
        log(kTag, "initWithImageDeferred: no image");
        return false;
    }
    _format = PixelFormat::RGBA8888;
    _pixelsWide = image->getWidth();
    _pixelsHigh = image->getHeight();
    _premultipliedAlpha = image->hasPremultipliedAlpha();
    // On the decoding thread, which has just touched every pixel anyway.
    _opaqueRows = everyTexelOpaque(image->getData(), std::size_t(_pixelsWide) * std::size_t(_pixelsHigh)) ? _pixelsHigh : 0;
    _image = image;
    _uploadPending = true;
    return true;
}

void Texture2D::uploadPendingImage() {
    if (!_uploadPending) return;
    // Cleared before the upload, so a failed upload isn't tried again at the next call.
    _uploadPending = false;
    // The local reference keeps the pixels alive until GL has copied them, then lets them go on
    // return.
    RefPtr<Image> image = std::move(_image);
    upload(image->getData());  // a failure is logged; the texture then draws as nothing
}

// Needs the format and size fields set beforehand. Null pixels reserve storage without filling it.
// An oversized texture is refused before a name is created or the version changes.
bool Texture2D::upload(const void* pixels) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (_pixelsWide > maxSize || _pixelsHigh > maxSize) {
        log(kTag, "a %d x %d texture exceeds the GL limit of %d", _pixelsWide, _pixelsHigh, maxSize);
        _opaqueRows = 0;
        return false;
    }
    // Errors left by earlier GL calls would otherwise be taken for a failure of this upload.
    clearGLErrors();
    ++_contentVersion;
    // A texture initialised again keeps its name and gets new storage under it.
    if (!_name) glGenTextures(1, &_name);
    ScopedBinding binding(_name);
    // Rows are tightly packed. With GL's default alignment of 4, an A8 texture 5 wide would be
    // read at 8 bytes a row, skewing the picture and running past the buffer.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum format = glFormat(_format);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), _pixelsWide, _pixelsHigh, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    // GL's default minifying filter expects mipmaps; none are uploaded, so the texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Core OpenGL ES 2 samples textures whose sides aren't powers of two only when they clamp to
    // the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        _opaqueRows = 0;
        log(kTag, "uploading a %d x %d texture failed: GL error 0x%x", _pixelsWide, _pixelsHigh, error);
        return false;
    }
    return true;
}

bool Texture2D::updateWithData(const void* pixels, int x, int y, int width, int height) {
    if (!pixels || !_name || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > _pixelsWide ||
        y + height > _pixelsHigh) {
        log(kTag, "updateWithData: rectangle (%d, %d, %d x %d) is outside the %d x %d texture", x, y, width,
            height, _pixelsWide, _pixelsHigh);
        return false;
    }
    const bool opaque = _format == PixelFormat::RGBA8888 &&
                        everyTexelOpaque(static_cast<const uint8_t*>(pixels), std::size_t(width) * std::size_t(height));
    // With 100 rows, opaque full-width bands at rows 0 and 40, each 40 high, raise the count to
    // 40, then 80. A translucent patch at row 50 cuts it to 50. An opaque band starting below the
    // known rows leaves a gap and is not counted.
    if (!opaque)
        _opaqueRows = std::min(_opaqueRows, y);
    else if (x == 0 && width == _pixelsWide && y <= _opaqueRows)
        _opaqueRows = std::max(_opaqueRows, y + height);
    ++_contentVersion;
    ScopedBinding binding(_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum format = glFormat(_format);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format, GL_UNSIGNED_BYTE, pixels);
    return true;
}

void Texture2D::setAntiAliasTexParameters() { setFilter(GL_LINEAR); }
void Texture2D::setAliasTexParameters() { setFilter(GL_NEAREST); }

// Does nothing before the first upload, and upload() sets linear filtering again, so a choice of
// nearest must follow it.
void Texture2D::setFilter(GLint filter) {
    if (!_name) return;
    ScopedBinding binding(_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

}  // namespace engine
