// Renderer.h — collects the render commands of a visit and draws them: sorted by global z-order,
// consecutive triangles of one program and blend function merged into one draw call, across up
// to kTextureSlots textures where the program has a texture-slots variant, else of one texture;
// what a later opaque picture hides wholly is left out. Also keeps the scissor, projection and
// viewport stacks that clipping nodes and render targets push while the frame renders. Owned by
// the director; main thread only.
#pragma once

#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/FillArea.h"
#include "engine/renderer/Shaders.h"
#include "engine/renderer/Vertex.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

class GLProgram;
class GLView;
class GroupCommand;
class PassFingerprint;
class RenderCommand;
class TrianglesCommand;
class UniformValues;

class Renderer {
public:
    struct FrameStats {
        unsigned drawCalls = 0;
        unsigned triangles = 0;
        unsigned quads = 0;  // of the triangles, those submitted as quads
        unsigned vertices = 0;
        // Pixels the GPU was asked to fill: every triangle cut to the viewport it was drawn in and
        // its scissor (screen, stencil and render-texture passes alike; clears are not counted).
        double pixelsFilled = 0;
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Not retained; the director sets it with its view (its context current). Scissor rectangles
    // go through it. A new view also chooses whether to batch across textures: not on a software
    // rasterizer, which pays for every sampler of the texture-slots program on every fragment.
    void setGLView(GLView* view);

    // --- Queuing, during a visit. The command must stay alive until render(). ---
    void addCommand(RenderCommand* command);
    // Commands queued until popGroup() go into the group's own queue.
    void pushGroup(GroupCommand* group);
    void popGroup();

    // The commands queued so far in a queue (0: the frame's; a group's getRenderQueueId() for its
    // own), in the order queued, for tools that look at a frame before it is drawn. Empty (logged)
    // for a queue not in use.
    const std::vector<RenderCommand*>& getQueuedCommands(int queueId) const;

    // Draws everything queued, then empties the queues. Stats of this frame replace the last.
    void render();
    // Draws at once what `group` holds and frees its queues, leaving the frame's queue alone: render
    // targets draw their pass when they end, outside the frame. The group must just have been
    // popped and must not be queued anywhere; otherwise nothing is drawn (logged).
    void renderGroup(const GroupCommand& group);
    // Frees what `group` holds without drawing it (a render target that keeps its last pass).
    void discardGroup(const GroupCommand& group);
    // Adds to `fingerprint` what the popped `group` would draw, custom commands among `known`
    // (their owner's own) counted by place only. False when something in it cannot be read so.
    bool fingerprintGroup(const GroupCommand& group, std::initializer_list<const RenderCommand*> known,
                          PassFingerprint& fingerprint) const;
    // Empties the queues without drawing (the frame is abandoned).
    void clear();
    // Draws what is batched so far. Custom commands get this for free; direct GL users call it.
    void flush();
    const FrameStats& getFrameStats() const { return _lastStats; }
    // Everything drawn since the renderer was made, never reset: the difference over a frame also
    // holds what render targets drew outside the frame's own render().
    const FrameStats& getTotalStats() const { return _totals; }
    // Off, every texture change starts a draw call; the picture is the same either way.
    void setTextureBatching(bool enabled);
    // On (the default), triangles wholly under a later opaque upright picture of the same state are
    // not drawn; the picture is the same either way, with less fill.
    void setOcclusionCulling(bool enabled);
    // Custom commands that draw triangles themselves (with the current projection and viewport)
    // count them here, so that the frame's figures include them.
    void countDrawCall(const V2F_C4B_T2F* vertices, unsigned vertexCount, const uint16_t* indices,
                       unsigned indexCount);

    // --- Culling, during a visit. A clip whose area is known while visiting pushes it (in the
    // space the visit's transforms lead to); what lies wholly outside would be cut away, so a
    // drawable may queue nothing for it. Nested areas intersect. Where the visit's space is not
    // the one clips cut in (a render target's pass), an open area lets everything through. ---
    void pushCullArea(const Rect& area);
    void pushOpenCullArea();
    void popCullArea();
    bool isCulling() const { return !_cullAreas.empty() && _cullAreas.back().bounded; }
    // Drawing within `bounds` would be cut away entirely.
    bool isCulled(const Rect& bounds) const { return isCulling() && !_cullAreas.back().area.intersectsRect(bounds); }

    // --- State stacks, used while rendering (from custom commands) or around direct drawing. ---
    // Clips to `rect` in design points, within the current clip; pop restores the outer clip.
    void pushScissor(const Rect& rect);
    void popScissor();
    bool isScissorActive() const { return !_scissors.empty(); }
    // The projection that batched draws use; the base is set by the director (ortho in points).
    void setBaseProjection(const Mat4& projection) { _projections.front() = projection; }
    void pushProjection(const Mat4& projection);
    void popProjection();
    const Mat4& getProjection() const { return _projections.back(); }
    // Viewport in frame-buffer pixels (render targets set their own size).
    void pushViewport(int x, int y, int width, int height);
    void popViewport();
    // While set, batched draws use this program instead of their own (clipping stencils draw with
    // an alpha test whatever their nodes are). Null goes back to the commands' programs.
    void setProgramOverride(GLProgram* program);
    GLProgram* getProgramOverride() const { return _programOverride; }
    // Stencil bits taken by the clipping nodes drawing now: a nested clip uses the next bit. A
    // render target has a stencil buffer of its own and starts again from 0.
    int getStencilLevel() const { return _stencilLevel; }
    void setStencilLevel(int level) { _stencilLevel = level; }

private:
    struct Batch {
        GLuint textures[shaders::kTextureSlots] = {};  // unit i holds textures[i]
        int textureCount = 0;
        GLProgram* program = nullptr;  // the program drawn with (a texture-slots variant or not)
        GLProgram* plainProgram = nullptr;  // the one it varies: drawn with when one texture is all
        bool slotted = false;          // the vertices carry their texture's unit
        BlendFunc blend;
        const UniformValues* uniforms = nullptr;  // the first command's; the batch's share them
    };
    struct Viewport {
        GLint box[4];  // x, y, width, height as GL reports them
    };
    void readViewport();
    bool isPoppedGroup(const GroupCommand& group, const char* caller) const;
    void dropQueuesFrom(int id);

    void ensureBuffers();
    // Sets what the batch draws with, skipping what the last batch already set (see _applied).
    void applyBatchState();
    // Binds an element buffer holding the quad index pattern for `quads` quads, made once.
    void bindQuadIndices(std::size_t quads);
    void processQueue(int queueId);
    void findHidden(RenderCommand* const* run, std::size_t count);
    void appendTriangles(const TrianglesCommand& command);
    // The unit `texture` takes in the open slotted batch, or -1 when every unit is taken.
    int textureSlotFor(GLuint texture);
    void bindBatchTextures() const;

    GLView* _view = nullptr;
    std::vector<std::vector<RenderCommand*>> _queues;  // 0 is the frame's; the rest belong to groups
    std::vector<int> _queueStack;
    int _queuesInUse = 1;

    // The batch: contiguous arrays kept across frames so that a steady frame allocates nothing.
    std::vector<V2F_C4B_T2F> _vertices;
    std::vector<uint16_t> _indices;
    std::vector<float> _textureSlots;  // per vertex, when the batch is slotted
    std::size_t _vertexCount = 0, _indexCount = 0;
    unsigned _batchQuads = 0;
    Batch _batch;
    GLuint _vertexBuffer = 0, _indexBuffer = 0, _slotBuffer = 0;
    GLuint _quadIndexBuffer = 0;  // the pattern (0, 1, 2, 2, 1, 3) + 4k, for batches of quads only
    std::size_t _quadIndexCapacity = 0;  // quads it holds

    // GL state the batched draws set, so that the next batch leaves alone what it shares: issuing
    // state calls costs more CPU than anything else in a frame of many small batches. Forgotten
    // wherever other code may have touched GL: when rendering starts and after custom commands.
    struct AppliedState {
        const GLProgram* program = nullptr;
        Mat4 projection;
        bool blendKnown = false;
        BlendFunc blend;
        bool vertexLayoutSet = false;  // position, colour and texture coordinates read _vertexBuffer
    };
    AppliedState _applied;
    bool _textureBatching = true;
    bool _occlusionCulling = true;
    std::vector<uint8_t> _hidden;  // per command of the run being drawn; kept across frames
    int _textureUnits = 0;  // usable by a slotted batch; asked of GL once

    struct Scissor {
        Rect rect;           // in the points of the target it was pushed in
        std::size_t target;  // render targets open when pushed (0: the screen)
        PixelBox pixels;     // the box GL took, for the fill count
    };
    void applyScissor(const Rect& rect) const;

    struct CullArea {
        Rect area;
        bool bounded;
    };
    std::vector<CullArea> _cullAreas;

    std::vector<Scissor> _scissors;
    bool _scissorWasEnabled = false;
    GLint _scissorBoxBefore[4] = {};
    std::vector<Mat4> _projections;
    std::vector<Viewport> _viewports;
    PixelBox _viewport;  // the one drawn into now, for the fill count
    GLProgram* _programOverride = nullptr;  // not retained: programs live in the cache
    int _stencilLevel = 0;

    FrameStats _stats, _lastStats, _totals;
};

}  // namespace engine
