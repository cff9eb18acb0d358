// ParticleSystem.h — the particle node: an emitter read from a particle property-list file (or
// built in code), simulated every frame while it is in the running scene and drawn as one batch
// of quads. The layouts and the game's sparkle helpers create these; they can stop, restart and
// remove themselves when done.
#pragma once

#include "engine/nodes/Node.h"
#include "engine/nodes/ParticleSystemSimulation.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/textures/Texture2D.h"

#include <string>
#include <vector>

namespace engine {

class ParticleSystem : public Node {
public:
    // Null (logged) when the file is missing or malformed, or no picture can be found for it.
    static ParticleSystem* create(const std::string& plistFile);
    // An emitter of `count` particles, white, with every other value 0 and no picture (particles draw as
    // plain squares until setTexture); the caller configures it. Counts are clamped to the limit.
    static ParticleSystem* createWithTotalParticles(int count);

    using Node::init;
    bool init(const std::string& plistFile);
    bool init(int totalParticles);

    // --- Emission. ---
    // No new particles; the living ones finish.
    void stopSystem() { _simulation.stop(); }
    // Starts emitting again from the beginning of the duration; living particles vanish.
    void resetSystem() { _simulation.reset(); }
    bool isActive() const { return _simulation.isActive(); }
    std::size_t getParticleCount() const { return _simulation.count(); }
    // When set, the system removes itself from its parent (with clean-up) once it is inactive and
    // its last particle has died.
    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // --- Settings; the file gives the initial values. ---
    const ParticleSystemConfig& getConfig() const { return _simulation.config(); }
    void setConfig(const ParticleSystemConfig& config) { _simulation.setConfig(config); }
    int getTotalParticles() const { return _simulation.config().maxParticles; }
    void setTotalParticles(int count) { _simulation.setTotalParticles(count); }
    void setPositionType(ParticlePositionType type) { _simulation.config().positionType = type; }
    // Seconds; ParticleSystemConfig::kDurationInfinity emits for ever.
    void setDuration(float seconds) { _simulation.config().duration = seconds; }
    float getDuration() const { return _simulation.config().duration; }
    // Particles per second.
    void setEmissionRate(float rate) { _simulation.config().emissionRate = rate; }
    // As the file's factors mean them for straight colours; with a premultiplied picture a
    // source factor of GL_SRC_ALPHA is drawn as GL_ONE over premultiplied colours, which looks the same.
    void setBlendFunc(const BlendFunc& blend) { _simulation.config().blend = blend; }
    const BlendFunc& getBlendFunc() const { return _simulation.config().blend; }
    // Restarts the random sequence (tests, replays). By default each system gets a seed from its
    // file name and the frame it was made in.
    void setRandomSeed(uint64_t seed) { _simulation.setSeed(seed); }

    void setTexture(Texture2D* texture) { _texture = texture; }
    Texture2D* getTexture() const { return _texture.get(); }
    // The full path of the file, empty for a system made in code.
    const std::string& getFileName() const { return _fileName; }

    void onEnter() override;
    void onExit() override;
    void update(float delta) override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    // Where the emitter is now, in the space its position type keeps particles in.
    Vec2 currentOrigin() const;
    GLProgram* program();

    ParticleSystemSimulation _simulation;
    RefPtr<Texture2D> _texture;
    std::string _fileName;
    bool _autoRemoveOnFinish = false;
    // Looked up once each; the cache owns them.
    RefPtr<GLProgram> _texturedProgram, _colourProgram;
    std::vector<V2F_C4B_T2F_Quad> _quads;  // grows to the particle count, never shrinks
    QuadCommand _command;
};

}  // namespace engine
