// Renderer.cpp — queues, sorting, batching and the GL draw calls.
#include "engine/renderer/Renderer.h"

#include "engine/base/GLView.h"
#include "engine/platform/Log.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/HiddenCommands.h"
#include "engine/renderer/PassFingerprint.h"
#include "engine/renderer/TrianglesCommand.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

namespace engine {

namespace {

// 16-bit indices: one draw call holds at most this many vertices.
constexpr std::size_t kMaxBatchVertices = std::numeric_limits<uint16_t>::max();

// Mesa's CPU rasterizers; a GPU driver names its hardware.
bool drawsInSoftware() {
    // glGetString gives null when no context is current; the answer is then false, as for a GPU.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    const std::string renderer = name;
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("swrast") != std::string::npos;
}

// Strictly less, so equal z-orders count as ties and the stable sort leaves them in queued order.
bool byGlobalZ(const RenderCommand* a, const RenderCommand* b) { return a->getGlobalZOrder() < b->getGlobalZOrder(); }

}  // namespace

// Queue 0 is the frame's own and sits at the bottom of the stack; popGroup and popProjection both
// refuse to remove the bottom entry, so there is a current queue and a projection at all times.
Renderer::Renderer() : _queues(1), _queueStack{0}, _projections(1) {}

Renderer::~Renderer() {
    // GL names die with their context; deleting them needs it current, which holds when the
    // renderer goes before the view.
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
    if (_slotBuffer) glDeleteBuffers(1, &_slotBuffer);
    if (_quadIndexBuffer) glDeleteBuffers(1, &_quadIndexBuffer);
}

void Renderer::setGLView(GLView* view) {
    _view = view;
    // Replaces whatever setTextureBatching chose before. The driver's name is read here, so the
    // view's context has to be current by now; a null view leaves the setting alone.
    if (view) _textureBatching = !drawsInSoftware();
}

void Renderer::addCommand(RenderCommand* command) { _queues[static_cast<std::size_t>(_queueStack.back())].push_back(command); }

// The group must be queued before this call: afterwards addCommand would put it into its own
// queue, and processQueue would recurse into it without end.
void Renderer::pushGroup(GroupCommand* group) {
    if (static_cast<std::size_t>(_queuesInUse) == _queues.size()) _queues.emplace_back();
    // Ids grow in the order groups open, so a nested group's id is above its parent's: a first
    // group gets 1, one inside it 2, a later sibling 3. isPoppedGroup and dropQueuesFrom rely on
    // this.
    group->_queueId = _queuesInUse++;
    _queueStack.push_back(group->_queueId);
}

void Renderer::popGroup() {
    if (_queueStack.size() == 1) {
        log("Renderer", "popGroup without a matching pushGroup ignored");
        return;
    }
    _queueStack.pop_back();
}

// Forgets the command pointers without deleting the commands. The queues stay allocated with their
// capacity, and the next pushGroup hands out id 1 again.
void Renderer::clear() {
    for (int i = 0; i < _queuesInUse; ++i) _queues[static_cast<std::size_t>(i)].clear();
    _queuesInUse = 1;
    _queueStack.resize(1);
}

const std::vector<RenderCommand*>& Renderer::getQueuedCommands(int queueId) const {
    static const std::vector<RenderCommand*> none;
    if (queueId < 0 || queueId >= _queuesInUse) {
        log("Renderer", "getQueuedCommands: queue %d is not in use", queueId);
        // A shared empty queue, so that the caller gets a valid reference for a bad id too.
        return none;
    }
    return _queues[static_cast<std::size_t>(queueId)];
}

void Renderer::render() {
    if (_queueStack.size() != 1) log("Renderer", "render with %zu groups still pushed", _queueStack.size() - 1);
    _stats = {};
    ensureBuffers();
    readViewport();
    // Other code may have changed GL state since the last draw, so nothing remembered about it
    // counts: the first batch sets program, blend and vertex layout afresh.
    _applied = {};
    processQueue(0);
    flush();
    // Copied after the final flush, which still adds the last batch to the counts.
    _lastStats = _stats;
    clear();
}

bool Renderer::isPoppedGroup(const GroupCommand& group, const char* caller) const {
    const int id = group.getRenderQueueId();
    // Any open id at or above this one is the group itself or one opened after it. With {0, 1} on
    // the stack group 2 passes; with {0, 1, 2} group 1 is refused, as it is still collecting
    // commands.
    bool stillPushed = std::any_of(_queueStack.begin(), _queueStack.end(), [id](int open) { return open >= id; });
    if (id <= 0 || id >= _queuesInUse || stillPushed) {
        log("Renderer", "%s: group %d is not a popped group of this frame; nothing drawn", caller, id);
        return false;
    }
    return true;
}

// Draws the group at once instead of at its place in a queue. Its id is free for the next
// pushGroup afterwards, so a group drawn here must not also wait in a queue that render will run.
void Renderer::renderGroup(const GroupCommand& group) {
    if (!isPoppedGroup(group, "renderGroup")) return;
    ensureBuffers();
    readViewport();
    _applied = {};
    processQueue(group.getRenderQueueId());
    flush();
    dropQueuesFrom(group.getRenderQueueId());
}

void Renderer::discardGroup(const GroupCommand& group) {
    if (isPoppedGroup(group, "discardGroup")) dropQueuesFrom(group.getRenderQueueId());
}

// Queues from `id` on were all opened inside the group (ids are handed out in order).
void Renderer::dropQueuesFrom(int id) {
    // With ids 0 to 4 in use and `id` 2, queues 2, 3 and 4 are emptied and the next pushGroup gets
    // 2.
    for (int i = id; i < _queuesInUse; ++i) _queues[static_cast<std::size_t>(i)].clear();
    _queuesInUse = id;
}

// Walks the queue as it was filled, unsorted, and descends into nested groups. On false the
// fingerprint may already hold part of the queue, so the caller must throw it away.
bool Renderer::fingerprintGroup(const GroupCommand& group, std::initializer_list<const RenderCommand*> known,
                                PassFingerprint& fingerprint) const {
    const int id = group.getRenderQueueId();
    if (id <= 0 || id >= _queuesInUse) return false;
    for (const RenderCommand* command : _queues[static_cast<std::size_t>(id)]) {
        // Z-order decides what is drawn over what, so it belongs to the picture even when the
        // vertices stay the same.
        fingerprint.addValue(command->getGlobalZOrder());
        switch (command->getType()) {
        case RenderCommand::Type::TRIANGLES:
            if (!fingerprint.addTriangles(static_cast<const TrianglesCommand&>(*command))) return false;
            break;
        case RenderCommand::Type::CUSTOM:
            // `known` lists custom commands the caller vouches for, matched by address. Their
            // effect adds nothing to the digest beyond the z-order, so the caller has to add
            // whatever their drawing depends on.
            if (std::find(known.begin(), known.end(), command) == known.end()) return false;
            break;
        case RenderCommand::Type::GROUP:
            // The empty list makes any custom command inside a nested group unreadable.
            if (!fingerprintGroup(static_cast<const GroupCommand&>(*command), {}, fingerprint)) return false;
            break;
        }
    }
    return true;
}

void Renderer::ensureBuffers() {
    // The four names are made together, so one of them tells whether all exist. This waits for the
    // first draw because the constructor makes no GL calls.
    if (_vertexBuffer) return;
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glGenBuffers(1, &_slotBuffer);
    glGenBuffers(1, &_quadIndexBuffer);
}

// Leaves the shared quad index buffer bound, holding the pattern for at least `quads` quads; it is
// uploaded again when it has to grow.
void Renderer::bindQuadIndices(std::size_t quads) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndexBuffer);
    if (quads <= _quadIndexCapacity) return;
    // Doubling keeps uploads rare: with room for 100, a request for 150 makes room for 200. The
    // doubling stops at 16383 quads, whose last index, 65531, still fits 16 bits.
    _quadIndexCapacity = std::max(quads, std::min<std::size_t>(_quadIndexCapacity * 2, kMaxBatchVertices / 4));
    std::vector<uint16_t> pattern(_quadIndexCapacity * 6);
    for (std::size_t q = 0; q < _quadIndexCapacity; ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        // Two triangles sharing the edge between the second and third corner: quad 0 is 0 1 2, 2 1
        // 3 and quad 1 is 4 5 6, 6 5 7.
        const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 2),
                                  uint16_t(base + 1), uint16_t(base + 3)};
        std::copy_n(quad, 6, pattern.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(uint16_t) * pattern.size()), pattern.data(),
                 GL_STATIC_DRAW);
}

// Brings GL to the pending batch's state, skipping what _applied says is already set. It reads the
// projection as it is now, which is why the projection may change only after a flush.
void Renderer::applyBatchState() {
    const Mat4& projection = getProjection();
    // A program keeps its own uniform values, so a change of program sends the projection again
    // even when the matrix is the same.
    if (_batch.program != _applied.program || !(projection == _applied.projection)) {
        _batch.program->use();
        _batch.program->setProjection(projection);
        _applied.program = _batch.program;
        _applied.projection = projection;
    }
    // Uniform values are not tracked in _applied, so they are sent with every batch that has them.
    if (_batch.uniforms) _batch.uniforms->applyTo(*_batch.program);
    bindBatchTextures();
    // While blendKnown is false the real GL blend is unknown, and a match with the remembered
    // value proves nothing.
    if (!_applied.blendKnown || !(_batch.blend == _applied.blend)) {
        if (_batch.blend == BlendFunc::DISABLE) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            // Alpha always composites "over", whatever the colour factors: drawing a straight-alpha
            // picture into a transparent render texture must leave its alpha, not alpha squared.
            glBlendFuncSeparate(_batch.blend.src, _batch.blend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        _applied.blendKnown = true;
        _applied.blend = _batch.blend;
    }
}

// Runs one queue in z-order, gathering triangles into batches and descending into groups. The last
// batch may still be pending on return, so render and renderGroup flush afterwards.
void Renderer::processQueue(int queueId) {
    std::vector<RenderCommand*>& queue = _queues[static_cast<std::size_t>(queueId)];
    // Almost every frame is already in order; sorting only then keeps the frame allocation-free.
    if (!std::is_sorted(queue.begin(), queue.end(), byGlobalZ)) std::stable_sort(queue.begin(), queue.end(), byGlobalZ);
    // Triangles from `runStart` to `runEnd` share one state; _hidden says which of them to leave out.
    std::size_t runStart = 0, runEnd = 0;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        RenderCommand* command = queue[i];
        switch (command->getType()) {
        case RenderCommand::Type::TRIANGLES:
            // In a queue of two triangle commands, a custom one and another triangle command, the
            // runs are [0, 2) and [3, 4). Each is tested when it is reached, since a custom
            // command before it may have changed the projection or viewport.
            if (i >= runEnd) {
                runStart = i;
                runEnd = i + 1;
                while (runEnd < queue.size() && queue[runEnd]->getType() == RenderCommand::Type::TRIANGLES) ++runEnd;
                findHidden(queue.data() + runStart, runEnd - runStart);
            }
            // _hidden counts from the start of the run. A nested group overwrites it, but a group
            // also ends the run, so the old entries are no longer needed.
            if (!_hidden[i - runStart]) appendTriangles(static_cast<const TrianglesCommand&>(*command));
            break;
        case RenderCommand::Type::CUSTOM:
            // Triangles queued earlier must reach the target before the custom drawing does.
            flush();
            static_cast<const CustomCommand*>(command)->execute();
            // The custom code may have left any program, blend or vertex layout behind.
            _applied = {};
            break;
        case RenderCommand::Type::GROUP:
            // The group's batches start apart from those before it. There is no flush after it, so
            // triangles that follow may join the batch its last commands left pending.
            flush();
            processQueue(static_cast<const GroupCommand*>(command)->getRenderQueueId());
            break;
        }
    }
}

// Stencil passes draw with the override's alpha test and no colour: coverage there is not the
// pictures' own.
void Renderer::findHidden(RenderCommand* const* run, std::size_t count) {
    if (_occlusionCulling && !_programOverride)
        findHiddenCommands(run, count, getProjection(), _viewport, _hidden);
    else
        _hidden.assign(count, 0);
}

// Needs no flush: pending triangles have already passed the test, and the new setting holds from
// the next run.
void Renderer::setOcclusionCulling(bool enabled) { _occlusionCulling = enabled; }

// Copies a command into the pending batch, first flushing that batch when the two cannot share a
// draw call. The command's data is not needed afterwards, except for its uniforms.
void Renderer::appendTriangles(const TrianglesCommand& command) {
    const TrianglesCommand::Triangles& triangles = command.getTriangles();
    if (!command.getProgram() || triangles.indexCount == 0) return;
    if (triangles.vertexCount > kMaxBatchVertices) {
        log("Renderer", "a command of %u vertices exceeds one draw call; skipped", triangles.vertexCount);
        return;
    }
    // A stencil pass's override draws one texture a call: its alpha test has no variant.
    GLProgram* program = _programOverride ? _programOverride : command.getProgram();
    // Null when batching is off, an override is set or the program has no such variant; the batch
    // then holds a single texture.
    GLProgram* slotted = _textureBatching && !_programOverride ? program->getTextureSlotsVariant() : nullptr;
    const UniformValues* uniforms = _programOverride ? nullptr : command.getUniforms();
    GLProgram* drawing = slotted ? slotted : program;
    const GLuint texture = command.getTextureName();
    if (_indexCount > 0) {
        // Equal programs also mean that both sides are slotted or both are plain. A slotted batch
        // takes a different texture into another unit, while a plain one has to end.
        bool sameMaterial = drawing == _batch.program && command.getBlendFunc() == _batch.blend &&
                            sameUniforms(uniforms, _batch.uniforms) &&
                            (slotted || texture == _batch.textures[0]);
        // With 65000 vertices pending, a command of 600 would make 65600, more than 16-bit indices
        // can address, so the batch is drawn first.
        if (!sameMaterial || _vertexCount + triangles.vertexCount > kMaxBatchVertices) flush();
    }
    // Asked after the flush above, because textureSlotFor may add the texture to the batch. An
    // empty or plain batch uses slot 0.
    int slot = _indexCount > 0 && slotted ? textureSlotFor(texture) : 0;
    if (slot < 0) {
        flush();  // every unit is taken
        slot = 0;
    }
    // True at the start of a frame and after either flush above: this command then sets the state
    // of the new batch.
    if (_indexCount == 0) {
        _batch.program = drawing;
        // Kept so that flush can fall back to it when no second texture joins.
        _batch.plainProgram = program;
        _batch.slotted = slotted != nullptr;
        _batch.blend = command.getBlendFunc();
        // Only the pointer is kept, so the values must live until the batch is flushed.
        _batch.uniforms = uniforms;
        _batch.textures[0] = texture;
        _batch.textureCount = 1;
    }

    // These arrays grow and are not shrunk; _vertexCount and _indexCount tell how much of them
    // belongs to the batch.
    if (_vertices.size() < _vertexCount + triangles.vertexCount) _vertices.resize(_vertexCount + triangles.vertexCount);
    if (_indices.size() < _indexCount + triangles.indexCount) _indices.resize(_indexCount + triangles.indexCount);
    std::copy_n(triangles.vertices, triangles.vertexCount, _vertices.begin() + static_cast<std::ptrdiff_t>(_vertexCount));
    if (_batch.slotted) {
        // One float per vertex, the same for the whole command: it tells the shader which texture
        // unit to sample.
        if (_textureSlots.size() < _vertices.size()) _textureSlots.resize(_vertices.size());
        std::fill_n(_textureSlots.begin() + static_cast<std::ptrdiff_t>(_vertexCount), triangles.vertexCount,
                    static_cast<float>(slot));
    }
    // A command's indices count from its own first vertex. With 8 vertices pending, 0 1 2 2 1 3
    // becomes 8 9 10 10 9 11; the vertex limit checked above keeps the sums within 16 bits.
    auto offset = static_cast<uint16_t>(_vertexCount);
    uint16_t* out = _indices.data() + _indexCount;
    for (unsigned i = 0; i < triangles.indexCount; ++i) out[i] = static_cast<uint16_t>(triangles.indices[i] + offset);
    _vertexCount += triangles.vertexCount;
    _indexCount += triangles.indexCount;
    _batchQuads += command.getQuadCount();
}

// Finds the texture's unit in the pending batch or gives it the next one; -1 means all units are
// taken and the caller must start a new batch.
int Renderer::textureSlotFor(GLuint texture) {
    for (int i = 0; i < _batch.textureCount; ++i)
        if (_batch.textures[i] == texture) return i;
    if (_textureUnits == 0) {
        GLint units = 0;
        glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
        // The driver's number is asked for once and held between 1 and what the shader can
        // address; `units` stays 0 if the query fails, which still leaves one.
        _textureUnits = std::clamp(int(units), 1, shaders::kTextureSlots);
    }
    if (_batch.textureCount == _textureUnits) return -1;
    _batch.textures[_batch.textureCount] = texture;
    return _batch.textureCount++;
}

// Holds until setGLView is next given a view, which chooses again from the driver's name.
void Renderer::setTextureBatching(bool enabled) {
    flush();
    _textureBatching = enabled;
}

// The last unit bound is 0, the one every other drawer expects active.
void Renderer::bindBatchTextures() const {
    for (int i = _batch.textureCount - 1; i >= 0; --i) {
        glActiveTexture(GLenum(GL_TEXTURE0 + i));
        glBindTexture(GL_TEXTURE_2D, _batch.textures[i]);
    }
}

// Draws the pending batch and empties it. Whatever changes the projection, viewport, scissor or
// program override calls this first, since the batch takes those as they stand at the moment of
// drawing.
void Renderer::flush() {
    if (_indexCount == 0) return;
    ensureBuffers();
    // A slotted batch that took one texture draws as well without slots, and cheaper: no unit
    // numbers to send, one sampler per fragment instead of every unit's.
    if (_batch.slotted && _batch.textureCount == 1) {
        // Has to come before applyBatchState, which puts _batch.program to use.
        _batch.slotted = false;
        _batch.program = _batch.plainProgram;
    }
    applyBatchState();

    if (_batch.slotted) {
        // glVertexAttribPointer remembers the buffer bound at the time of the call, so the slot
        // attribute is set up before the vertex buffer takes the binding.
        glBindBuffer(GL_ARRAY_BUFFER, _slotBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(float) * _vertexCount), _textureSlots.data(),
                     GL_STREAM_DRAW);
        glEnableVertexAttribArray(GLProgram::kAttributeTextureSlot);
        glVertexAttribPointer(GLProgram::kAttributeTextureSlot, 1, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(V2F_C4B_T2F) * _vertexCount), _vertices.data(),
                 GL_STREAM_DRAW);
    // The attribute pointers refer to _vertexBuffer by name, and glBufferData keeps the name, so
    // one set-up serves later batches until _applied is reset.
    if (!_applied.vertexLayoutSet) {
        constexpr auto stride = static_cast<GLsizei>(sizeof(V2F_C4B_T2F));
        glEnableVertexAttribArray(GLProgram::kAttributePosition);
        glEnableVertexAttribArray(GLProgram::kAttributeColor);
        glEnableVertexAttribArray(GLProgram::kAttributeTexCoord);
        glVertexAttribPointer(GLProgram::kAttributePosition, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, vertices)));
        // Normalized: a byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(GLProgram::kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, colors)));
        glVertexAttribPointer(GLProgram::kAttributeTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, texCoords)));
        _applied.vertexLayoutSet = true;
    }
    // A batch of quads only has the fixed pattern as its indices: no need to send them again.
    if (_batchQuads * 6 == _indexCount) {
        // Three quads make 18 indices, so the counts match. This relies on getQuadCount counting
        // just the quads whose indices follow the shared pattern.
        bindQuadIndices(_batchQuads);
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(uint16_t) * _indexCount),
                     _indices.data(), GL_STREAM_DRAW);
    }
    // With an index buffer bound, the null pointer is an offset of zero into it.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indexCount), GL_UNSIGNED_SHORT, nullptr);
    // Left enabled, later plain draws would still read the slot array, which may be shorter than
    // their vertices.
    if (_batch.slotted) glDisableVertexAttribArray(GLProgram::kAttributeTextureSlot);
    // Leave no buffer bound: code drawing from client memory must not read through ours.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    // Measured from the arrays in memory, before the counts are reset; _indices is filled even
    // when the shared quad pattern was drawn.
    countDrawCall(_vertices.data(), static_cast<unsigned>(_vertexCount), _indices.data(),
                  static_cast<unsigned>(_indexCount));
    _stats.quads += _batchQuads;
    _totals.quads += _batchQuads;
    _vertexCount = _indexCount = 0;
    _batchQuads = 0;
}

void Renderer::countDrawCall(const V2F_C4B_T2F* vertices, unsigned vertexCount, const uint16_t* indices,
                             unsigned indexCount) {
    // What the scissor of this target cuts away is never filled.
    PixelBox cut = _viewport;
    // _viewports.size() names the current target by its depth. A scissor pushed outside a render
    // target does not cut what is drawn inside it.
    if (!_scissors.empty() && _scissors.back().target == _viewports.size()) {
        const PixelBox& scissor = _scissors.back().pixels;
        const float left = std::max(cut.x, scissor.x), bottom = std::max(cut.y, scissor.y);
        const float right = std::min(cut.x + cut.width, scissor.x + scissor.width);
        const float top = std::min(cut.y + cut.height, scissor.y + scissor.height);
        // Without overlap the difference is negative: a viewport ending at 100 and a scissor
        // starting at 150 give width 0, not -50.
        cut = {left, bottom, std::max(0.f, right - left), std::max(0.f, top - bottom)};
    }
    const double pixels = filledPixels(vertices, indices, indexCount, getProjection(), _viewport, cut);
    for (FrameStats* stats : {&_stats, &_totals}) {
        ++stats->drawCalls;
        stats->triangles += indexCount / 3;
        stats->vertices += vertexCount;
        stats->pixelsFilled += pixels;
    }
}

void Renderer::readViewport() {
    GLint box[4];
    glGetIntegerv(GL_VIEWPORT, box);
    _viewport = {float(box[0]), float(box[1]), float(box[2]), float(box[3])};
}

// Narrows the enclosing area: 0 to 100 with 50 to 150 inside it leaves 50 to 100. No flush, since
// cull areas change no GL state.
void Renderer::pushCullArea(const Rect& area) {
    const bool nested = !_cullAreas.empty() && _cullAreas.back().bounded;
    _cullAreas.push_back({nested ? area.intersection(_cullAreas.back().area) : area, true});
}

// Unbounded, and it also cuts off the areas below: the next pushCullArea starts from its own
// rectangle alone.
void Renderer::pushOpenCullArea() { _cullAreas.push_back({Rect{}, false}); }

void Renderer::popCullArea() {
    if (_cullAreas.empty()) {
        log("Renderer", "popCullArea without a matching push ignored");
        return;
    }
    _cullAreas.pop_back();
}

void Renderer::pushScissor(const Rect& rect) {
    flush();
    if (_scissors.empty()) {
        // The outermost push saves GL's own scissor, which the last popScissor puts back.
        _scissorWasEnabled = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_SCISSOR_BOX, _scissorBoxBefore);
    }
    // A render target starts unclipped: only clips pushed inside it narrow this one.
    const std::size_t target = _viewports.size();
    bool nested = !_scissors.empty() && _scissors.back().target == target;
    Scissor clip{nested ? rect.intersection(_scissors.back().rect) : rect, target, {}};
    applyScissor(clip.rect);
    glEnable(GL_SCISSOR_TEST);
    GLint box[4];
    // Read back from GL rather than computed, so that countDrawCall gets the box in force
    // whichever way applyScissor took.
    glGetIntegerv(GL_SCISSOR_BOX, box);
    clip.pixels = {float(box[0]), float(box[1]), float(box[2]), float(box[3])};
    _scissors.push_back(clip);
}

void Renderer::popScissor() {
    if (_scissors.empty()) {
        log("Renderer", "popScissor without a matching pushScissor ignored");
        return;
    }
    // Before the pop, so that the batch is drawn, and its pixels counted, under the clip it was
    // queued with.
    flush();
    _scissors.pop_back();
    if (!_scissors.empty()) {
        if (_scissors.back().target == _viewports.size())
            applyScissor(_scissors.back().rect);
        else
            glDisable(GL_SCISSOR_TEST);  // back to the target's unclipped start
        return;
    }
    glScissor(_scissorBoxBefore[0], _scissorBoxBefore[1], _scissorBoxBefore[2], _scissorBoxBefore[3]);
    if (!_scissorWasEnabled) glDisable(GL_SCISSOR_TEST);
}

// On the screen points become pixels through the view (its scale and viewport); inside a render
// target through the target's projection onto its viewport.
void Renderer::applyScissor(const Rect& rect) const {
    if (_viewports.empty()) {
        if (_view) _view->setScissorInPoints(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        return;
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const Mat4& projection = getProjection();
    auto toPixel = [&](float point, int axis) {
        // Takes the scale (m[0] or m[5]) and the shift (m[12] or m[13]), which is enough for a
        // projection that does not rotate. With scale 0.01, shift -1 and a viewport 400 wide from
        // 0, point 50 gives clip -0.5 and pixel 100.
        float clip = projection.m[axis * 5] * point + projection.m[12 + axis];
        return static_cast<GLint>(std::lround(float(viewport[axis]) + (clip + 1) * 0.5f * float(viewport[2 + axis])));
    };
    GLint left = toPixel(rect.getMinX(), 0), right = toPixel(rect.getMaxX(), 0);
    GLint bottom = toPixel(rect.getMinY(), 1), top = toPixel(rect.getMaxY(), 1);
    // glScissor rejects a negative size and would leave the previous box in force.
    glScissor(left, bottom, std::max(0, right - left), std::max(0, top - bottom));
}

void Renderer::pushProjection(const Mat4& projection) {
    flush();
    _projections.push_back(projection);
}

void Renderer::popProjection() {
    if (_projections.size() == 1) {
        log("Renderer", "popProjection without a matching pushProjection ignored");
        return;
    }
    // The pending triangles belong to the projection about to go.
    flush();
    _projections.pop_back();
}

// Null returns to each command's own program. While an override is set, commands lose their
// uniforms and texture slots, and hidden ones are drawn too.
void Renderer::setProgramOverride(GLProgram* program) {
    flush();
    _programOverride = program;
}

void Renderer::pushViewport(int x, int y, int width, int height) {
    flush();
    Viewport previous{};
    // GL is asked so that popViewport restores what was really set, even by code outside this
    // class.
    glGetIntegerv(GL_VIEWPORT, previous.box);
    _viewports.push_back(previous);
    glViewport(x, y, width, height);
    // Kept in step with GL, because findHidden and countDrawCall measure against it.
    _viewport = {float(x), float(y), float(width), float(height)};
}

void Renderer::popViewport() {
    if (_viewports.empty()) {
        log("Renderer", "popViewport without a matching pushViewport ignored");
        return;
    }
    // Pending triangles were queued for the inner viewport, so they are drawn before it is
    // replaced.
    flush();
    const Viewport& previous = _viewports.back();
    glViewport(previous.box[0], previous.box[1], previous.box[2], previous.box[3]);
    _viewport = {float(previous.box[0]), float(previous.box[1]), float(previous.box[2]), float(previous.box[3])};
    // Popped last: `previous` refers into the stack and is read until here.
    _viewports.pop_back();
}

}  // namespace engine
