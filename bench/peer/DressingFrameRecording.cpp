// DressingFrameRecording.cpp — building, visiting and taking apart the busiest dressing frame.
#include "bench/peer/DressingFrameRecording.h"

#include "bench/peer/GLCountingShim.h"
#include "tests/game/support/BusiestDressingFrame.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TrianglesCommand.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace peer {

namespace {

// Flattens the renderer's queued commands into a Workload that needs nothing from the engine
// afterwards. record() walks a queue and the groups inside it, recordTriangles() copies each plain
// triangles command, and textureIndex() reads a texture's pixels back the first time a command
// uses it. What is left out is only counted, and note() turns the counts into text, so note()
// belongs after record(). The GL context must stay current throughout, since pixels are read back
// through it.
class Recorder {
public:
    // The two plain programs are looked up once, so that recordTriangles() can tell them from
    // effect programs by comparing pointers.
    Recorder(engine::Renderer& renderer, Workload& workload) : _renderer(renderer), _workload(workload) {
        engine::GLProgramCache* programs = engine::Director::getInstance()->getGLProgramCache();
        _textured = programs->getProgram(engine::GLProgramCache::kPositionTextureColor);
        _untextured = programs->getProgram(engine::GLProgramCache::kPositionColor);
    }

    // The queue's commands in the renderer's order: by global z-order, ties as queued.
    void record(int queueId) {
        // The sort works on this local vector, so the renderer's queue keeps its own order.
        std::vector<engine::RenderCommand*> queue = _renderer.getQueuedCommands(queueId);
        std::stable_sort(queue.begin(), queue.end(),
                         [](const engine::RenderCommand* a, const engine::RenderCommand* b) {
                             // Stable sorting with a strict comparison keeps ties in place:
                             // z-orders 0, 1, 0 come out as the first command, the third, then the
                             // second.
                             return a->getGlobalZOrder() < b->getGlobalZOrder();
                         });
        for (const engine::RenderCommand* command : queue) {
            switch (command->getType()) {
                case engine::RenderCommand::Type::TRIANGLES:
                    recordTriangles(static_cast<const engine::TrianglesCommand&>(*command));
                    break;
                case engine::RenderCommand::Type::GROUP:
                    // The group's commands are recorded at the group's own place and sorted only
                    // among themselves, so a child's z-order cannot move it out of its group.
                    record(static_cast<const engine::GroupCommand*>(command)->getRenderQueueId());
                    break;
                case engine::RenderCommand::Type::CUSTOM:
                    ++_customCommands;
                    break;
            }
        }
    }

    // Apart from the first number, which is what was stored, the figures count commands: three
    // commands drawing one unreadable texture add three.
    std::string note() const {
        return std::to_string(_workload.triangles.size()) +
               " commands replayed; left out: " + std::to_string(_customCommands) +
               " custom commands (clips, render-texture passes), " + std::to_string(_otherPrograms) +
               " drawn with effect programs, " + std::to_string(_unreadable) +
               " of textures that cannot be read back";
    }

private:
    void recordTriangles(const engine::TrianglesCommand& command) {
        const engine::TrianglesCommand::Triangles& triangles = command.getTriangles();
        // Commands without indices draw nothing; they are dropped here without entering any of the
        // counts in the note.
        if (triangles.indexCount == 0) return;
        const bool textured = command.getProgram() == _textured;
        // A command that carries uniforms counts as an effect even if its program is one of the
        // two plain ones, because the recorded form has no place for uniforms.
        if ((!textured && command.getProgram() != _untextured) || command.getUniforms()) {
            ++_otherPrograms;
            return;
        }
        PeerTriangles recorded;
        if (textured) {
            // An untextured command skips this lookup and keeps the default index of -1, which the
            // workload reads as untextured; a failed lookup also gives -1, so it has to return
            // before being stored.
            recorded.texture = textureIndex(command.getTextureName());
            if (recorded.texture < 0) {
                ++_unreadable;
                return;
            }
        }
        recorded.blend = command.getBlendFunc();
        // Vertices and indices are copied, because the workload is used after the scene and the
        // commands that point to them are gone.
        recorded.vertices.assign(triangles.vertices, triangles.vertices + triangles.vertexCount);
        recorded.indices.assign(triangles.indices, triangles.indices + triangles.indexCount);
        _workload.triangles.push_back(std::move(recorded));
    }

    // The texture's index in the workload, its pixels read back the first time; -1 when GL cannot
    // give them (a texture of one channel is no colour attachment in GLES2).
    int textureIndex(GLuint name) {
        // Failures are remembered as -1 as well, so an unreadable texture is tried once however
        // many commands use it.
        auto known = _indices.find(name);
        if (known != _indices.end()) return known->second;
        int index = -1;
        bench::UploadedTexture uploaded;
        // GLES2 has no query for a texture's size, so it comes from what the counting shim noted
        // at upload. Only RGBA uploads go on, matching the four bytes a pixel reserved below.
        if (bench::uploadedTexture(name, uploaded) && uploaded.format == GL_RGBA) {
            PeerTexture texture{uploaded.width, uploaded.height,
                                std::vector<uint8_t>(std::size_t(uploaded.width) * uploaded.height * 4)};
            // The current framebuffer is noted and bound again below, so that reading a texture in
            // the middle of the recording leaves the engine's render target as it was.
            GLint framebufferBefore = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferBefore);
            GLuint framebuffer = 0;
            glGenFramebuffers(1, &framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                // The texture's first row is the first one uploaded, the picture's top.
                glReadPixels(0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE,
                             texture.rgba.data());
                // The index is taken before the push, so it is the slot the texture is about to
                // fill: with three textures stored, the new one gets 3.
                index = static_cast<int>(_workload.textures.size());
                _workload.textures.push_back(std::move(texture));
            }
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebufferBefore));
            glDeleteFramebuffers(1, &framebuffer);
        }
        _indices[name] = index;
        return index;
    }

    engine::Renderer& _renderer;
    Workload& _workload;
    engine::GLProgram* _textured;  // programs live in the cache
    engine::GLProgram* _untextured;
    std::map<GLuint, int> _indices;
    int _customCommands = 0, _otherPrograms = 0, _unreadable = 0;
};

}  // namespace

// The checks run from the cheapest to the dearest: asset file, GL context, then the frame itself.
// On failure the workload holds its name and no triangles. The GL environment is local, so
// everything worth keeping has to be copied into the workload before the return.
bool recordBusiestDressingFrame(Workload& workload, std::string& error) {
    workload = {};
    workload.name = "ReplayedDressingFrame";
    if (!std::filesystem::exists(std::string(VELORINE_ASSETS) + "/game/json/game01.json")) {
        error = "no asset pack";
        return false;
    }
    test::GLTestEnvironment gl(kWidth, kHeight);
    if (!gl.isReady()) {
        error = "no headless GL context";
        return false;
    }
    engine::FileUtils::getInstance()->setSearchPaths({VELORINE_ASSETS});
    engine::Scene* scene = gl.runScene();
    if (!busiest::buildBusiestDressingFrame(gl, scene, false)) {
        error = "the dressing layout, the princess or the panel cannot be built";
        return false;
    }
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    // The visit only queues the commands; render() is not called, so they are still in the queue
    // for the recorder to read.
    scene->visit(renderer, engine::AffineTransform::identity(), 0);
    Recorder recorder(*renderer, workload);
    recorder.record(0);
    // Cleared only after recording, since the recorder reads the commands through the queue's
    // pointers.
    renderer->clear();
    workload.note = recorder.note();
    return true;
}

}  // namespace peer
