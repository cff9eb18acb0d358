// TextureReadback.cpp — see TextureReadback.h.
#include "TextureReadback.h"

// Lets a texture be read through a temporary framebuffer object. The constructor remembers the
// bound framebuffer and binds its own; the destructor binds the old one again before deleting, so
// nested scopes unwind in order. readTexturePixels returns no bytes if the framebuffer is
// incomplete.
TextureFramebuffer::TextureFramebuffer(GLuint texture) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_previous);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
}

TextureFramebuffer::~TextureFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(_previous));
    glDeleteFramebuffers(1, &_framebuffer);
}

bool TextureFramebuffer::isComplete() const {
    // Asks about whichever framebuffer is bound, so call it before binding another.
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

std::vector<uint8_t> readTexturePixels(GLuint texture, int width, int height) {
    TextureFramebuffer framebuffer(texture);
    if (!framebuffer.isComplete()) return {};
    std::vector<uint8_t> pixels(std::size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
