// SfmlRenderer.cpp — the workloads through SFML's graphics module: sprites as sf::Sprite objects,
// recorded triangles as one sf::VertexArray each, drawn into an sf::RenderTexture. SFML 2.5 on
// Linux makes its contexts with GLX only (desktop OpenGL, fixed-function pipeline), so it cannot
// share our headless EGL set-up: it runs on an X server of its own without a screen (Xvfb), whose
// GLX draws with the same Mesa software rasterizer (llvmpipe).
#include "bench/peer/BlendFactors.h"
#include "bench/peer/GLCountingShim.h"
#include "bench/peer/PeerRenderer.h"

#include "tests/support/VirtualDisplay.h"

#include <SFML/Graphics.hpp>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <cstring>

namespace peer {

namespace {

sf::BlendMode::Factor sfmlFactor(GLenum factor) {
    static constexpr sf::BlendMode::Factor kFactors[] = {
        sf::BlendMode::Zero,     sf::BlendMode::One,
        sf::BlendMode::SrcColor, sf::BlendMode::OneMinusSrcColor,
        sf::BlendMode::SrcAlpha, sf::BlendMode::OneMinusSrcAlpha,
        sf::BlendMode::DstColor, sf::BlendMode::OneMinusDstColor,
        sf::BlendMode::DstAlpha, sf::BlendMode::OneMinusDstAlpha};
    return peerFactor(factor, kFactors);
}

sf::BlendMode sfmlBlend(const engine::BlendFunc& blend) {
    const BlendFactors f = blendFactorsOf(blend);
    return {sfmlFactor(f.srcColor), sfmlFactor(f.dstColor), sf::BlendMode::Add,
            sfmlFactor(f.srcAlpha), sfmlFactor(f.dstAlpha), sf::BlendMode::Add};
}

// The X display SFML connects to: the one the process was given, else an Xvfb for the process's
// life (SFML aborts the process when it finds no display). Empty when neither is there.
bool haveDisplay() {
    static const bool have = [] {
        const char* given = std::getenv("DISPLAY");
        if (given && *given) return true;
        static test::VirtualDisplay display;
        if (display.name().empty()) return false;
        setenv("DISPLAY", display.name().c_str(), 1);
        return true;
    }();
    return have;
}

class SfmlRenderer : public PeerRenderer {
public:
    bool load(const Workload& workload, std::string& error) override {
        if (!_target.create(kWidth, kHeight)) {
            error = "sf::RenderTexture::create failed";
            return false;
        }
        _target.setActive(true);
        _textures.reserve(workload.textures.size());  // sprites point at them
        for (const PeerTexture& picture : workload.textures) {
            sf::Texture& texture = _textures.emplace_back();
            if (!texture.create(unsigned(picture.width), unsigned(picture.height))) {
                error = "sf::Texture::create failed";
                return false;
            }
            texture.update(picture.rgba.data());
            texture.setSmooth(true);  // as ours samples
        }
        for (const PeerSprite& state : workload.sprites) {
            const sf::Texture& texture = _textures[std::size_t(state.texture)];
            sf::Sprite& sprite = _sprites.emplace_back(texture);
            sprite.setOrigin(float(texture.getSize().x) / 2, float(texture.getSize().y) / 2);
            sprite.setScale(state.scale, state.scale);
            sprite.setRotation(state.rotation);
            const engine::Color4B color = state.vertexColor();
            sprite.setColor({color.r, color.g, color.b, color.a});
            _spriteBlends.push_back(sfmlBlend(state.blend));
        }
        for (const PeerTriangles& triangles : workload.triangles) {
            Geometry geometry{sf::VertexArray(sf::Triangles, triangles.indices.size()),
                              sf::RenderStates::Default};
            const sf::Texture* texture =
                triangles.texture >= 0 ? &_textures[std::size_t(triangles.texture)] : nullptr;
            geometry.states.texture = texture;
            geometry.states.blendMode = sfmlBlend(triangles.blend);
            // SFML draws unindexed triangles; its texture coordinates are in texels.
            const float width = texture ? float(texture->getSize().x) : 1,
                        height = texture ? float(texture->getSize().y) : 1;
            for (std::size_t i = 0; i < triangles.indices.size(); ++i) {
                const engine::V2F_C4B_T2F& vertex = triangles.vertices[triangles.indices[i]];
                geometry.vertices[i] =
                    sf::Vertex({vertex.vertices.x, float(kHeight) - vertex.vertices.y},
                               {vertex.colors.r, vertex.colors.g, vertex.colors.b, vertex.colors.a},
                               {vertex.texCoords.u * width, vertex.texCoords.v * height});
            }
            _geometry.push_back(std::move(geometry));
        }
        return true;
    }

    void submitFrame(const Workload& workload, const std::vector<PeerSprite>& sprites) override {
        const unsigned long drawsBefore = bench::glDrawCallCount();
        _target.clear(sf::Color::Black);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            sf::Sprite& sprite = _sprites[i];
            sprite.setPosition(sprites[i].position.x, float(kHeight) - sprites[i].position.y);
            if (workload.spritesTurn) sprite.setRotation(sprites[i].rotation);
            _target.draw(sprite, _spriteBlends[i]);
        }
        for (const Geometry& geometry : _geometry) _target.draw(geometry.vertices, geometry.states);
        _target.display();
        _drawCalls = static_cast<unsigned>(bench::glDrawCallCount() - drawsBefore);
    }

    void finish() override {
        _target.setActive(true);
        glFinish();
    }

    unsigned drawCalls() const override { return _drawCalls; }

    std::vector<uint8_t> readFrame() override {
        const sf::Image image = _target.getTexture().copyToImage();  // top row first
        std::vector<uint8_t> frame(std::size_t(kWidth) * kHeight * 4);
        std::memcpy(frame.data(), image.getPixelsPtr(), frame.size());
        return frame;
    }

private:
    struct Geometry {
        sf::VertexArray vertices;
        sf::RenderStates states;
    };

    sf::RenderTexture _target;
    std::vector<sf::Texture> _textures;
    std::vector<sf::Sprite> _sprites;
    std::vector<sf::BlendMode> _spriteBlends;
    std::vector<Geometry> _geometry;
    unsigned _drawCalls = 0;
};

}  // namespace

std::unique_ptr<PeerRenderer> makeSfmlRenderer(std::string& whyNot) {
    if (!haveDisplay()) {
        whyNot = "SFML 2.5 makes its GL contexts with GLX only, and no X server (Xvfb) could be started";
        return nullptr;
    }
    return std::make_unique<SfmlRenderer>();
}

}  // namespace peer
