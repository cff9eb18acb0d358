// SdlRenderer.cpp — the workloads through SDL2's 2D renderer on its OpenGL ES 2 back end, on SDL's
// offscreen video driver (an EGL pbuffer on the same Mesa driver as ours). Sprites go through
// SDL_RenderCopyF / SDL_RenderCopyExF with the texture's colour, alpha and blend mods set for each;
// recorded triangles through SDL_RenderGeometry, one call per recorded command.
#include "bench/peer/BlendFactors.h"
#include "bench/peer/GLCountingShim.h"
#include "bench/peer/PeerRenderer.h"

#include <SDL2/SDL.h>

#include <GLES2/gl2.h>

#include <cstdlib>

namespace peer {

namespace {

// Draws a Workload's sprites and triangles through SDL and reads the picture back. load() must
// come first: it starts SDL, uploads the textures and turns blends, sizes and vertices into SDL's
// forms, so that submitFrame() converts only positions. Sprites, looks and textures are matched by
// index, which must stay in the workload's order. submitFrame() draws sprites first, then
// triangles, and leaves its draw count for drawCalls(); finish() then waits for the GL, and
// readFrame() copies the picture out.
SDL_BlendFactor sdlFactor(GLenum factor) {
    static constexpr SDL_BlendFactor kFactors[] = {
        SDL_BLENDFACTOR_ZERO,      SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_SRC_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
        SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
        SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR,
        SDL_BLENDFACTOR_DST_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA};
    return peerFactor(factor, kFactors);
}

// DISABLE maps to SDL's own no-blend mode; any other pair is composed from separate colour and
// alpha factors, both added.
SDL_BlendMode sdlBlend(const engine::BlendFunc& blend) {
    if (blend == engine::BlendFunc::DISABLE) return SDL_BLENDMODE_NONE;
    const BlendFactors f = blendFactorsOf(blend);
    return SDL_ComposeCustomBlendMode(sdlFactor(f.srcColor), sdlFactor(f.dstColor), SDL_BLENDOPERATION_ADD,
                                      sdlFactor(f.srcAlpha), sdlFactor(f.dstAlpha), SDL_BLENDOPERATION_ADD);
}

class SdlRenderer : public PeerRenderer {
public:
    // Textures go before the renderer that made them, and the renderer before its window. The
    // checks let an object whose start() stopped halfway be destroyed too.
    ~SdlRenderer() override {
        for (SDL_Texture* texture : _textures) SDL_DestroyTexture(texture);
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_window) SDL_DestroyWindow(_window);
        if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool load(const Workload& workload, std::string& error) override {
        if (!start(error)) return false;
        for (const PeerTexture& picture : workload.textures) {
            // ABGR8888 names a packed 32-bit value; on a little-endian machine its bytes lie in
            // memory as R, G, B, A, the order of picture.rgba.
            SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888,
                                                     SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
            if (!texture) return failed("SDL_CreateTexture", error);
            SDL_UpdateTexture(texture, nullptr, picture.rgba.data(), picture.width * 4);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);  // as ours samples
            _textures.push_back(texture);
        }
        for (const PeerSprite& sprite : workload.sprites) {
            const PeerTexture& picture = workload.textures[std::size_t(sprite.texture)];
            // One look per workload sprite, in the same order, since submitFrame() finds it by the
            // sprite's index. A picture 64 wide at scale 0.5 gets width 32.
            _spriteLooks.push_back({sprite.vertexColor(), sdlBlend(sprite.blend),
                                    float(picture.width) * sprite.scale,
                                    float(picture.height) * sprite.scale});
        }
        for (const PeerTriangles& triangles : workload.triangles) {
            Geometry geometry;
            // A negative texture index means plain coloured triangles, which SDL takes as a null
            // texture.
            geometry.texture = triangles.texture >= 0 ? _textures[std::size_t(triangles.texture)] : nullptr;
            geometry.blend = sdlBlend(triangles.blend);
            // The workload's y grows upwards and SDL's downwards, so y becomes kHeight - y: a
            // vertex at y 0 lands on the bottom edge. Texture coordinates stay as fractions of the
            // texture, as SDL_RenderGeometry expects.
            for (const engine::V2F_C4B_T2F& vertex : triangles.vertices)
                geometry.vertices.push_back(
                    {{vertex.vertices.x, float(kHeight) - vertex.vertices.y},
                     {vertex.colors.r, vertex.colors.g, vertex.colors.b, vertex.colors.a},
                     {vertex.texCoords.u, vertex.texCoords.v}});
            // Copied element by element into int, the index type SDL_RenderGeometry takes.
            geometry.indices.assign(triangles.indices.begin(), triangles.indices.end());
            _geometry.push_back(std::move(geometry));
        }
        return true;
    }

    void submitFrame(const Workload& workload, const std::vector<PeerSprite>& sprites) override {
        // The counter is a running total, so the frame's share is the difference between two
        // readings.
        const unsigned long drawsBefore = bench::glDrawCallCount();
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const SpriteLook& look = _spriteLooks[i];
            SDL_Texture* texture = _textures[std::size_t(sprites[i].texture)];
            // Mods and blend belong to the texture, not to the copy, so sprites sharing a texture
            // would inherit the previous one's look if these were not set each time.
            SDL_SetTextureColorMod(texture, look.color.r, look.color.g, look.color.b);
            SDL_SetTextureAlphaMod(texture, look.color.a);
            SDL_SetTextureBlendMode(texture, look.blend);
            // A sprite's position is its centre, while SDL wants the top left corner. At x 100, y
            // 100 with size 40 by 40, the box starts at x 80, y kHeight - 120.
            const SDL_FRect box{sprites[i].position.x - look.width / 2,
                                float(kHeight) - sprites[i].position.y - look.height / 2, look.width,
                                look.height};
            // The null centre makes SDL turn the sprite about the middle of its box.
            if (workload.spritesTurn)
                SDL_RenderCopyExF(_renderer, texture, nullptr, &box, sprites[i].rotation, nullptr,
                                  SDL_FLIP_NONE);
            else
                SDL_RenderCopyF(_renderer, texture, nullptr, &box);
        }
        for (const Geometry& geometry : _geometry) {
            // SDL_RenderGeometry blends by the texture's mode when there is a texture and by the
            // renderer's draw mode when there is none, so both are set.
            if (geometry.texture) SDL_SetTextureBlendMode(geometry.texture, geometry.blend);
            SDL_SetRenderDrawBlendMode(_renderer, geometry.blend);
            SDL_RenderGeometry(_renderer, geometry.texture, geometry.vertices.data(),
                               int(geometry.vertices.size()), geometry.indices.data(),
                               int(geometry.indices.size()));
        }
        // Commands SDL may still hold must reach the GL before the counter is read, or their draws
        // would be missing from this frame.
        SDL_RenderFlush(_renderer);
        _drawCalls = static_cast<unsigned>(bench::glDrawCallCount() - drawsBefore);
    }

    void finish() override { glFinish(); }

    unsigned drawCalls() const override { return _drawCalls; }

    std::vector<uint8_t> readFrame() override {
        std::vector<uint8_t> frame(std::size_t(kWidth) * kHeight * 4);
        // Nothing here presents the frame, so the picture is still in the buffer being read. The
        // format matches the uploads: R, G, B, A bytes.
        SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, frame.data(), kWidth * 4);
        return frame;
    }

private:
    struct SpriteLook {
        engine::Color4B color;  // the texture's mods, as our sprite's vertices
        SDL_BlendMode blend;
        float width, height;
    };
    struct Geometry {
        SDL_Texture* texture = nullptr;  // one of _textures
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    bool start(std::string& error) {
        // SDL asks its EGL library for the GL entry points; the shim counts its draws on the way.
        setenv("SDL_VIDEO_EGL_DRIVER", bench::glCountingShimPath(), 1);
        // Hints are read when video starts and when the renderer is created, so they come before
        // both.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return failed("SDL_InitSubSystem", error);
        _videoStarted = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        _window = SDL_CreateWindow("peer", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window) return failed("SDL_CreateWindow", error);
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
        if (!_renderer) return failed("SDL_CreateRenderer", error);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(_renderer, &info);
        // The driver hint is only a preference and SDL may settle for another back end, which
        // would make the comparison measure something else; load() fails instead.
        if (std::string(info.name) != "opengles2") {
            error = std::string("SDL chose its ") + info.name + " renderer, not opengles2";
            return false;
        }
        return true;
    }

    // Returns false so that callers can report and leave in one statement. Call it straight after
    // the failing SDL call, before another replaces the error text.
    static bool failed(const char* what, std::string& error) {
        error = std::string(what) + ": " + SDL_GetError();
        return false;
    }

    bool _videoStarted = false;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::vector<SDL_Texture*> _textures;
    std::vector<SpriteLook> _spriteLooks;
    std::vector<Geometry> _geometry;
    unsigned _drawCalls = 0;
};

}  // namespace

std::unique_ptr<PeerRenderer> makeSdlRenderer() { return std::make_unique<SdlRenderer>(); }

}  // namespace peer
