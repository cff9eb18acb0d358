// TextureReadback.h — reads a texture's pixels back by drawing nothing: the texture becomes the
// colour attachment of a framebuffer object, and glReadPixels reads it.
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

// Binds a framebuffer object drawing into `texture` for the lifetime of the scope.
class TextureFramebuffer {
public:
    explicit TextureFramebuffer(GLuint texture);
    ~TextureFramebuffer();
    TextureFramebuffer(const TextureFramebuffer&) = delete;
    TextureFramebuffer& operator=(const TextureFramebuffer&) = delete;

    bool isComplete() const;

private:
    GLuint _framebuffer = 0;
    GLint _previous = 0;
};

// A texture's RGBA8 pixels in GL row order (row 0 = the first row uploaded); empty when the
// texture cannot be read.
std::vector<uint8_t> readTexturePixels(GLuint texture, int width, int height);
