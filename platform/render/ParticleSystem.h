#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Mesh.h"

namespace gs {

class Material;

// A particle effect simulated on the CPU (sparks, smoke, dust) and drawn as
// camera-facing squares. While playing it emits `emissionRate` particles per
// second from a cone around its forward axis (+Z of `rotation`) at
// `position`; particles live in world space, fall with `gravity`, and fade
// from `startColor` to `startColor` x `endColor` over their life. A system
// that does not loop stops emitting after `duration` seconds. Stopping ends the
// emission; the particles already out live their lives. The owner advances it
// once per frame with Simulate.
class ParticleSystem {
public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec4 color{1.0f};
        // The colour it was born with, which `color` fades from.
        glm::vec4 startColor{1.0f};
        float size = 1.0f;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    explicit ParticleSystem(uint32_t seed = 1) : random(seed) {}

    // Starts emitting (from the beginning of the duration when stopped).
    void Play();
    // Ends the emission; with `clear` also removes every particle.
    void Stop(bool clear = false);
    // Removes every particle.
    void Clear();
    // True while emitting.
    bool IsPlaying() const { return playing; }
    // True while emitting or particles are still out.
    bool IsAlive() const { return playing || !particles.empty(); }
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the effect by `seconds`.
    void Simulate(float seconds);

    const std::vector<Particle>& Particles() const { return particles; }
    // Seconds since Play.
    double Time() const { return time; }

    // The billboard mesh for a camera at `cameraPosition` with these axes,
    // rebuilt on each call; farthest particles first, so blending comes out right.
    Mesh& BuildMesh(const glm::vec3& cameraPosition, const glm::vec3& cameraRight, const glm::vec3& cameraUp);

    // Emitter pose in the world.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Seconds of one emission cycle.
    float duration = 5.0f;
    bool looping = true;
    // Particles per second while playing.
    float emissionRate = 10.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};
    // Colour factor reached at the end of each particle's life.
    glm::vec4 endColor{1.0f};
    glm::vec3 gravity{0.0f};
    // Half angle of the emission cone in degrees, and radius of the emitting disc.
    float shapeAngle = 25.0f;
    float shapeRadius = 0.0f;
    int maxParticles = 1000;
    std::shared_ptr<Material> material;
    int layer = 0;

private:
    void EmitOne();
    float Random01();

    std::vector<Particle> particles;
    std::mt19937 random;
    bool playing = false;
    double time = 0.0;
    // Fraction of a particle owed by the emission rate.
    float pending = 0.0f;
    Mesh mesh{"Particles"};
    // Draw order of the particles, kept to spare allocations.
    std::vector<std::pair<float, size_t>> order;
};

}  // namespace gs
