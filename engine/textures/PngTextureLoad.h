// PngTextureLoad.h — a PNG decoded straight into a new texture a band of rows at a time, so that
// each band reaches GL while it is still in the cache and the whole picture is never held in
// memory. GL must be current on the calling thread.
#pragma once

#include "engine/base/Ref.h"
#include "engine/textures/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// Null (logged, naming `source`) when the bytes are no PNG or are damaged, or memory or GL is refused.
RefPtr<Texture2D> loadPngTexture(const uint8_t* data, std::size_t size, bool premultiply, const std::string& source);

}  // namespace engine
