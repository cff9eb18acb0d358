// OurRenderer.cpp — the workloads through our engine: sprites as Sprite nodes of a running scene
// (moved through the node interface, as the game moves its pieces), recorded triangles as the
// render commands they came from, queued on the director's renderer.
#include "bench/peer/PeerRenderer.h"

#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace peer {

namespace {

// Builds nodes and commands once in load() and reuses them for every frame, so submitFrame()
// measures moving, visiting and rendering without their creation. load() must succeed before the
// other methods are called, as the scene and renderer pointers are null until then.
class OurRenderer : public PeerRenderer {
public:
    explicit OurRenderer(bool textureBatching) : _textureBatching(textureBatching) {}

    bool load(const Workload& workload, std::string& error) override {
        if (!_gl.isReady()) {
            error = "no headless GL context";
            return false;
        }
        _scene = _gl.runScene();
        engine::Director* director = engine::Director::getInstance();
        _renderer = director->getRenderer();
        _renderer->setTextureBatching(_textureBatching);
        for (const PeerTexture& picture : workload.textures) {
            auto* texture = new engine::Texture2D();
            texture->initWithData(picture.rgba.data(), engine::Texture2D::PixelFormat::RGBA8888,
                                  picture.width, picture.height, true);
            // The creating reference goes to the autorelease pool; the RefPtr stored next is what
            // keeps the texture for the life of this renderer.
            texture->autorelease();
            _textures.emplace_back(texture);
        }
        // Sprites are added in the workload's order, so index i means the same sprite in
        // submitFrame(). Position and rotation are left to submitFrame(); the rest stays as set
        // here.
        for (const PeerSprite& state : workload.sprites) {
            engine::Sprite* sprite =
                engine::Sprite::createWithTexture(_textures[std::size_t(state.texture)].get());
            sprite->setScale(state.scale);
            sprite->setColor(state.tint);
            sprite->setOpacity(state.opacity);
            sprite->setBlendFunc(state.blend);
            _scene->addChild(sprite);
            _sprites.push_back(sprite);
        }
        engine::GLProgramCache* programs = director->getGLProgramCache();
        for (const PeerTriangles& triangles : workload.triangles) {
            // Each command is allocated on its own, so its address holds while the vector grows;
            // the renderer is given that raw address.
            auto command = std::make_unique<engine::TrianglesCommand>();
            const bool textured = triangles.texture >= 0;
            // An untextured entry has index -1, which must not reach the texture list: it gets
            // texture name 0 and the program without texture coordinates. Vertices and indices are
            // passed as pointers into the workload's own vectors.
            command->init(0, textured ? _textures[std::size_t(triangles.texture)]->getName() : 0,
                          programs->getProgram(textured ? engine::GLProgramCache::kPositionTextureColor
                                                        : engine::GLProgramCache::kPositionColor),
                          triangles.blend,
                          {triangles.vertices.data(), triangles.indices.data(),
                           static_cast<unsigned>(triangles.vertices.size()),
                           static_cast<unsigned>(triangles.indices.size())});
            _commands.push_back(std::move(command));
        }
        return true;
    }

    // Expects no more sprites than load() created, since both lists are walked by one index.
    // Rotation is passed on only for workloads whose sprites turn, which spares the others a node
    // update.
    void submitFrame(const Workload& workload, const std::vector<PeerSprite>& sprites) override {
        glClear(GL_COLOR_BUFFER_BIT);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            _sprites[i]->setPosition(sprites[i].position.x, sprites[i].position.y);
            if (workload.spritesTurn) _sprites[i]->setRotation(sprites[i].rotation);
        }
        // The visit queues the sprites' commands first and the recorded triangles are added behind
        // them, which gives the order the workload asks for.
        _scene->visit(_renderer, engine::AffineTransform::identity(), 0);
        for (const auto& command : _commands) _renderer->addCommand(command.get());
        _renderer->render();
    }

    void finish() override { glFinish(); }

    // Taken from the engine's own frame statistics, not from the counting shim.
    unsigned drawCalls() const override { return _renderer->getFrameStats().drawCalls; }

    std::vector<uint8_t> readFrame() override {
        std::vector<uint8_t> rows(std::size_t(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        // GL's first row is the bottom one.
        std::vector<uint8_t> frame(rows.size());
        // A row is 768 × 4 = 3072 bytes. Output row 0 is copied from GL row 1362, and output row
        // 1362 from GL row 0.
        const std::size_t stride = std::size_t(kWidth) * 4;
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(rows.begin() + std::ptrdiff_t(stride * std::size_t(kHeight - 1 - y)), stride,
                        frame.begin() + std::ptrdiff_t(stride * std::size_t(y)));
        return frame;
    }

private:
    bool _textureBatching;
    // Declared before the textures and commands, so it is destroyed after them and the GL context
    // still exists when they are released.
    test::GLTestEnvironment _gl{kWidth, kHeight};
    engine::Scene* _scene = nullptr;        // run by the director
    engine::Renderer* _renderer = nullptr;  // the director's
    std::vector<engine::RefPtr<engine::Texture2D>> _textures;
    std::vector<engine::Sprite*> _sprites;  // owned by the scene
    std::vector<std::unique_ptr<engine::TrianglesCommand>> _commands;
};

}  // namespace

// Creating the object does not report a missing GL context; load() does, through its error text.
std::unique_ptr<PeerRenderer> makeOurRenderer(bool textureBatching) {
    return std::make_unique<OurRenderer>(textureBatching);
}

}  // namespace peer
