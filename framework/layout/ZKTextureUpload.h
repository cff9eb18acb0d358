// ZKTextureUpload.h — one decoded picture going to GL a band of rows at a time, so that the
// preloader can spread a large picture over frames and hold no frame long. Main thread only.
#pragma once

#include "engine/base/Ref.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

#include <chrono>

class ZKTextureUpload {
public:
    using Clock = std::chrono::steady_clock;

    explicit ZKTextureUpload(engine::RefPtr<engine::Image> image);

    // Uploads at least one band, then more while the next one should end before `deadline`.
    // True once every row is in GL (or GL refused the texture, which is logged).
    bool continueUntil(Clock::time_point deadline);
    // The finished texture; null when GL refused it.
    engine::Texture2D* getTexture() const { return _texture.get(); }

private:
    engine::RefPtr<engine::Image> _image;
    engine::RefPtr<engine::Texture2D> _texture;  // made by the first band
    int _nextRow = 0;
    int _bandRows;
    Clock::duration _bandCost;  // what the last band took
    bool _refused = false;
};
