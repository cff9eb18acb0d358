// ParticleSystemTexture.h — finds an emitter's picture: the file its property list names, beside
// that property list, through the texture cache; when that file is missing, the picture embedded
// in the property list (base64 of a gzip-compressed PNG). ParticleSystem calls it once per file.
#pragma once

#include <string>

namespace engine {

class Image;
class Texture2D;
struct ParticleSystemConfig;

// Unpacks an embedded picture into `image`. False (logged, naming `origin`) when the text is not
// base64, the stream is damaged or too large once unpacked, or the bytes are not a picture.
bool decodeEmbeddedParticleImage(const std::string& base64Text, Image& image, const std::string& origin);

// Null (logged) when neither the file nor the embedded picture gives a texture. Main thread.
Texture2D* loadParticleTexture(const ParticleSystemConfig& config, const std::string& plistFullPath);

}  // namespace engine
