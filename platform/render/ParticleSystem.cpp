/*
 * Simulates particles on the CPU and turns them into camera-facing quads. Simulate moves and drops
 * the existing particles first, then emits new ones from the rate while the system is playing;
 * Emit adds particles directly, playing or not. BuildMesh reads the current particles and refills
 * the system's single mesh, so its result holds only until the next call.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

namespace gs {

// Calling this while already playing changes nothing; after a stop the cycle starts again from
// zero. Particles still alive are kept.
void ParticleSystem::Play() {
    if (!playing) {
        time = 0.0;
        pending = 0.0f;
    }
    playing = true;
}

// Without `clear` only the emission ends, and Simulate lets the remaining particles live out their
// time.
void ParticleSystem::Stop(bool clear) {
    playing = false;
    pending = 0.0f;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f) return;
    // Age and move what is out, dropping what has lived its life.
    for (auto& particle : particles) {
        particle.age += seconds;
        // Velocity is updated before position, so a step already moves with the new speed.
        particle.velocity += gravity * seconds;
        particle.position += particle.velocity * seconds;
        // A lifetime of zero counts as fully aged, which avoids the division; such a particle is
        // removed just below.
        float t = particle.lifetime > 0.0f ? std::min(particle.age / particle.lifetime, 1.0f) : 1.0f;
        // endColor is a factor that fades in from white, not a target colour. A start alpha of 0.8
        // with an end alpha of 0 gives 0.4 at half the lifetime.
        particle.color = particle.startColor * (glm::vec4(1.0f) + (endColor - glm::vec4(1.0f)) * t);
    }
    particles.erase(
        std::remove_if(particles.begin(), particles.end(),
                       [](const Particle& particle) { return particle.age >= particle.lifetime; }),
        particles.end());

    if (!playing) return;
    float emitting = seconds;
    time += seconds;
    // Frame steps do not add up exactly (50 x 0.02 falls short of 1): a cycle
    // counts as ended within a microsecond of its end.
    if (!looping && time + 1e-6 >= duration) {
        // Only the part of the step before the end emits. With a duration of 1, a step of 0.1 that
        // reaches 1.05 emits for 0.05 seconds.
        emitting -= static_cast<float>(std::max(time - duration, 0.0));
        playing = false;
    }
    // The fraction is carried over, so low rates still emit at short steps. At a rate of 10, a
    // step of 0.25 gives 2.5: two particles now, and three after the next step.
    pending += std::max(emissionRate, 0.0f) * std::max(emitting, 0.0f);
    int count = static_cast<int>(pending);
    pending -= static_cast<float>(count);
    Emit(count);
}

void ParticleSystem::EmitOne() {
    // At the limit new particles are dropped, not queued.
    if (static_cast<int>(particles.size()) >= maxParticles) return;
    // A direction inside the cone, and a start point on the emitting disc.
    float spread = glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f)) * std::sqrt(Random01());
    float around = glm::two_pi<float>() * Random01();
    glm::vec3 local(std::sin(spread) * std::cos(around), std::sin(spread) * std::sin(around),
                    std::cos(spread));
    // The square root spreads the points evenly over the disc, as area grows with the radius
    // squared; without it they would crowd at the centre.
    float radius = shapeRadius * std::sqrt(Random01());
    float discAngle = glm::two_pi<float>() * Random01();
    glm::vec3 offset(radius * std::cos(discAngle), radius * std::sin(discAngle), 0.0f);
    glm::quat turn = glm::normalize(rotation);

    Particle particle;
    particle.position = position + turn * offset;
    // The cone opens along local +Z, and the rotation turns it together with the disc.
    particle.velocity = turn * local * startSpeed;
    particle.color = startColor;
    particle.startColor = startColor;
    particle.size = startSize;
    particle.lifetime = startLifetime;
    particles.push_back(particle);
}

float ParticleSystem::Random01() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

Mesh& ParticleSystem::BuildMesh(const glm::vec3& cameraPosition, const glm::vec3& cameraRight,
                                const glm::vec3& cameraUp) {
    order.clear();
    for (size_t i = 0; i < particles.size(); ++i)
        order.push_back({glm::length(particles[i].position - cameraPosition), i});
    // Farthest first, so nearer quads are drawn over those behind them. Equal distances keep their
    // list order, which avoids flicker.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;
    vertices.reserve(particles.size() * 4);
    normals.reserve(particles.size() * 4);
    uvs.reserve(particles.size() * 4);
    colors.reserve(particles.size() * 4);
    indices.reserve(particles.size() * 6);
    // Points back at the viewer: right +X and up +Y give -Z.
    glm::vec3 facing = glm::cross(cameraUp, cameraRight);
    for (const auto& entry : order) {
        const Particle& particle = particles[entry.second];
        glm::vec3 right = cameraRight * (particle.size * 0.5f);
        glm::vec3 up = cameraUp * (particle.size * 0.5f);
        uint32_t first = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {particle.position - right + up, particle.position + right + up,
                                         particle.position + right - up, particle.position - right - up});
        uvs.insert(uvs.end(), {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}});
        for (int corner = 0; corner < 4; ++corner) {
            normals.push_back(facing);
            colors.push_back(particle.color);
        }
        // Two triangles, clockwise from the top left corner as the viewer sees them.
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetUVs(std::move(uvs));
    mesh.SetColors(std::move(colors));
    mesh.SetTriangles(std::move(indices));
    return mesh;
}

}  // namespace gs
