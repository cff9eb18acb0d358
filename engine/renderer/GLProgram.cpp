// GLProgram.cpp — compiling, linking and feeding one shader program.
#include "engine/renderer/GLProgram.h"

#include "engine/platform/Log.h"

#include <vector>

namespace engine {

namespace {

// Returns a shader the caller must delete, or 0 after logging the compiler's message and deleting
// the failed shader.
GLuint compile(GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so that the message is a valid empty string when the driver
    // reports no log.
    std::vector<char> message(static_cast<std::size_t>(length > 0 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(message.size()), nullptr, message.data());
    log("GLProgram", "cannot compile the %s shader: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
        message.data());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GLProgram* GLProgram::createWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    return createAutoreleased<GLProgram>(vertexSource, fragmentSource);
}

// A failed init leaves _program at 0, so there is nothing to delete then. Otherwise the GL context
// has to be current here.
GLProgram::~GLProgram() {
    if (_program) glDeleteProgram(_program);
}

bool GLProgram::init(const std::string& vertexSource, const std::string& fragmentSource) {
    // Both shaders are compiled before either result is checked, so errors in both reach the log
    // in one go.
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    // Attribute slots take effect only at linking, so they must be bound before glLinkProgram.
    // Binding a name the vertex shader does not use is allowed, which lets every program share
    // this list.
    glBindAttribLocation(_program, kAttributePosition, kAttributeNamePosition);
    glBindAttribLocation(_program, kAttributeColor, kAttributeNameColor);
    glBindAttribLocation(_program, kAttributeTexCoord, kAttributeNameTexCoord);
    glBindAttribLocation(_program, kAttributeDarkColor, kAttributeNameDarkColor);
    glBindAttribLocation(_program, kAttributeTextureSlot, kAttributeNameTextureSlot);
    glLinkProgram(_program);
    // Still attached, the shaders are only marked for deletion here; GL frees them together with
    // the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);

    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[1024] = {};
        glGetProgramInfoLog(_program, sizeof message, nullptr, message);
        log("GLProgram", "cannot link the program: %s", message);
        glDeleteProgram(_program);
        // Cleared so that the destructor does not delete the same program again.
        _program = 0;
        return false;
    }
    _projectionLocation = glGetUniformLocation(_program, kUniformProjection);
    // Points the sampler at texture unit 0 once, since uniform values stay with the program. This
    // also leaves the new program current, replacing whichever one was in use.
    setUniform(kUniformTexture, 0);
    return true;
}

void GLProgram::use() const { glUseProgram(_program); }

// Locations are fixed once a program is linked, so each name is asked of GL only once. A missing
// name is cached as -1 too, and GL silently ignores uniform writes to -1.
GLint GLProgram::getUniformLocation(const std::string& name) const {
    auto found = _uniforms.find(name);
    if (found != _uniforms.end()) return found->second;
    GLint location = glGetUniformLocation(_program, name.c_str());
    _uniforms.emplace(name, location);
    return location;
}

// glUniform calls write to the current program, hence use() first in every setter; the program
// stays current afterwards.
void GLProgram::setUniform(const std::string& name, int value) const {
    use();
    glUniform1i(getUniformLocation(name), value);
}

void GLProgram::setUniform(const std::string& name, float value) const {
    use();
    glUniform1f(getUniformLocation(name), value);
}

void GLProgram::setUniform(const std::string& name, float x, float y) const {
    use();
    glUniform2f(getUniformLocation(name), x, y);
}

void GLProgram::setUniform(const std::string& name, float x, float y, float z, float w) const {
    use();
    glUniform4f(getUniformLocation(name), x, y, z, w);
}

// The matrix is handed over column by column as stored; OpenGL ES 2.0 accepts only GL_FALSE for
// the transpose argument.
void GLProgram::setUniform(const std::string& name, const Mat4& value) const {
    use();
    glUniformMatrix4fv(getUniformLocation(name), 1, GL_FALSE, value.m);
}

// Uses the location found at linking, which spares the string lookup of the named setters.
void GLProgram::setProjection(const Mat4& projection) const {
    use();
    glUniformMatrix4fv(_projectionLocation, 1, GL_FALSE, projection.m);
}

}  // namespace engine
