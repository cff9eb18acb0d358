// Texture2D.h — one GL texture with its size and alpha mode. Created on the main thread from an
// image or raw pixels; the texture cache may also make one on another thread, which holds the
// decoded image until the cache uploads it on the main thread. Deletes its GL name when freed.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

#include <GLES2/gl2.h>

namespace engine {

class Image;

class Texture2D : public Ref {
public:
    enum class PixelFormat { RGBA8888, A8 };

    Texture2D() = default;
    ~Texture2D() override;

    // Uploads the image at once (main thread). With `retainImage` the texture keeps a reference to
    // the decoded image (getImage()); by default the pixels live only in GL.
    bool initWithImage(Image* image, bool retainImage = false);
    // Uploads tightly packed rows, top row first: 4 bytes a pixel for RGBA8888, 1 for A8.
    bool initWithData(const void* pixels, PixelFormat format, int pixelsWide, int pixelsHigh,
                      bool premultipliedAlpha);
    // Reserves pixelsWide × pixelsHigh texels left undefined until updateWithData fills them, so
    // that a large picture can reach GL a band of rows at a time.
    bool initWithSize(PixelFormat format, int pixelsWide, int pixelsHigh, bool premultipliedAlpha);
    // Overwrites the rectangle at pixel (x, y) (row y counted from the first row of the data) with
    // tightly packed pixels of this texture's format. False (logged) when it leaves the texture.
    bool updateWithData(const void* pixels, int x, int y, int width, int height);

    // Linear filtering (the default) or nearest-pixel filtering.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    GLuint getName() const { return _name; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    // In points; the engine draws at content scale 1, so points are pixels.
    Size getContentSize() const { return {float(_pixelsWide), float(_pixelsHigh)}; }
    bool hasPremultipliedAlpha() const { return _premultipliedAlpha; }
    // Every texel fully opaque, as learnt from the pixels it was given: whole at creation, or band
    // after band from the top row down after initWithSize. Textures drawn into are never opaque.
    bool isOpaque() const { return _pixelsHigh > 0 && _opaqueRows == _pixelsHigh; }
    // Changes whenever its pixels change (uploads, updates, passes drawn into it): whoever kept
    // what it drew from this texture can tell whether that still holds.
    unsigned getContentVersion() const { return _contentVersion; }
    // For pixels that reach it without an upload: a render target's pass drew into it.
    void noteContentChanged() { ++_contentVersion; }
    PixelFormat getPixelFormat() const { return _format; }
    // The decoded image kept by initWithImage(image, true); null otherwise.
    Image* getImage() const { return _image.get(); }

    // For the texture cache: takes the image's size now and defers the GL upload to
    // uploadPendingImage() on the main thread. Touches no GL.
    bool initWithImageDeferred(Image* image);
    bool isUploadPending() const { return _uploadPending; }
    // Main thread: uploads what initWithImageDeferred kept and drops it.
    void uploadPendingImage();

private:
    bool upload(const void* pixels);
    void setFilter(GLint filter);

    GLuint _name = 0;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    PixelFormat _format = PixelFormat::RGBA8888;
    bool _premultipliedAlpha = false;
    bool _uploadPending = false;
    int _opaqueRows = 0;  // the rows from the top known to be fully opaque
    unsigned _contentVersion = 0;
    RefPtr<Image> _image;  // retained-image option, or the image awaiting a deferred upload
};

}  // namespace engine
