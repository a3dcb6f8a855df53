/*
 * Builds the scene templates and shared materials behind the board's smoke, sparks, steam,
 * sparkles and aiming beams. RegisterTemplates asks the runtime for a template root under each
 * name and hands it to a small builder, which hangs a particle emitter below the root or puts a
 * line on the root itself. The builders fetch their materials from the accessors at the end, which
 * make each one on first use and keep it in a function static, so registering again rebuilds the
 * templates but reuses the materials. The dissolve and respawn materials belong to no template
 * here; they are handed out for robots to wear.
 */
#include "assets/EffectAssets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/LineRendererComponent.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystemComponent.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {
namespace {

// A white disc whose alpha falls off from the centre: one particle.
std::shared_ptr<Texture> SoftDot() {
    // Pixel centres are mapped to -1..1, so d is 0 in the middle and 1 where the disc touches the
    // edge; the corners lie beyond 1 and clamp to alpha 0. The cubic flattens the fall-off at both
    // ends, so neither the centre nor the rim shows a crease: d = 0.25 gives a = 0.75 and an alpha
    // of about 0.84.
    auto texture = Texture::Generate(32, 32, [](int x, int y) {
        const float d = glm::length(glm::vec2((x + 0.5f) / 16.0f - 1.0f, (y + 0.5f) / 16.0f - 1.0f));
        const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        return glm::vec4(1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a));
    });
    // With repeat wrapping, filtering at the border would blend in texels from the opposite side.
    texture->wrap = Texture::Wrap::CLAMP;
    texture->name = "SoftDot";
    return texture;
}

// Value noise of a few octaves in the alpha channel, white elsewhere.
std::shared_ptr<Texture> Clouds() {
    const int size = 64;
    // Gives a fixed pseudo-random value from 0 to 1 for a lattice point. Wrapping the coordinates
    // by the period makes the column at ix + 1 == period equal to column 0, so the noise tiles
    // without a seam; the second modulo is there because % keeps the sign of a negative operand.
    // The hash stays in unsigned arithmetic, where overflow wraps by definition.
    auto lattice = [](int x, int y, int period) {
        x = ((x % period) + period) % period;
        y = ((y % period) + period) % period;
        uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
    };
    auto texture = Texture::Generate(size, size, [&](int x, int y) {
        float value = 0.0f, weight = 0.5f, total = 0.0f;
        // Four octaves with periods 4, 8, 16 and 32 and weights 0.5, 0.25, 0.125 and 0.0625. Their
        // sum, 0.9375, is divided out afterwards to bring the value back to 0..1. At x = 10 the
        // first octave has fx = 0.625, between lattice columns 0 and 1. Periods must divide the
        // texture evenly or the tiling breaks.
        for (int period = 4; period <= 32; period *= 2) {
            const float fx = x * period / float(size), fy = y * period / float(size);
            const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
            const float tx = fx - ix, ty = fy - iy;
            // Smoothed weights have zero slope at the lattice points, which hides the grid that
            // plain linear blending would show.
            const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
            const float top = lattice(ix, iy + 1, period) * (1 - sx) + lattice(ix + 1, iy + 1, period) * sx;
            const float bottom = lattice(ix, iy, period) * (1 - sx) + lattice(ix + 1, iy, period) * sx;
            value += weight * (bottom * (1 - sy) + top * sy);
            total += weight;
            weight *= 0.5f;
        }
        // Stretched so that the threshold sweeps through the whole range.
        const float a = std::clamp((value / total - 0.5f) * 2.2f + 0.5f, 0.02f, 0.98f);
        // A noise value of 0.5 stays 0.5, 0.7 becomes 0.94 and 0.8 is capped at 0.98. The caps
        // keep a threshold of 0 below all texels and a threshold of 1 above them.
        return glm::vec4(1.0f, 1.0f, 1.0f, a);
    });
    texture->name = "Clouds";
    return texture;
}

// Makes a standard material over the cloud texture, which is generated once and shared by both
// cutout materials. The threshold is not set here, so whoever animates the effect has to drive it.
std::shared_ptr<Material> Cutout(const char* name, const glm::vec4& tint) {
    auto material = std::make_shared<Material>(Shader::Standard(), name);
    static const std::shared_ptr<Texture> clouds = Clouds();
    material->SetMainTexture(clouds);
    material->SetColor("_Color", tint);
    return material;
}

// Adds a stopped particle system to the object and gives it the material. The returned reference
// points into the component, so it is good only as long as that component lives.
ParticleSystem& Particles(SceneObject& object, const std::shared_ptr<Material>& material) {
    ParticleSystemComponent& component = object.AddComponent<ParticleSystemComponent>();
    component.playOnAwake = false;
    ParticleSystem& system = component.system;
    system.material = material;
    return system;
}

// Grey smoke rising slowly out of a pit.
void PitSmoke(SceneObject& root) {
    SceneObject& emitter = root.AddChild("Smoke");
    emitter.SetLocalPosition({0.0f, -0.3f, 0.0f});
    // A turn of -90 degrees about X takes the emitter's +Z to straight up; the other emitters
    // below use the same turn.
    emitter.SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    // Particles leaves playOnAwake off, so this builder turns it on again as its last step, unlike
    // the others.
    ParticleSystem& system = Particles(emitter, EffectAssets::SmokeMaterial());
    system.emissionRate = 3.0f;
    system.startLifetime = 3.5f;
    system.startSpeed = 0.25f;
    system.startSize = 0.55f;
    system.shapeAngle = 15.0f;
    system.shapeRadius = 0.25f;
    // A positive y makes this a slight lift instead of a fall.
    system.gravity = glm::vec3(0.0f, 0.03f, 0.0f);
    system.startColor = glm::vec4(0.45f, 0.45f, 0.47f, 0.35f);
    system.endColor = glm::vec4(1.2f, 1.2f, 1.2f, 0.0f);
    // At 3 particles a second living 3.5 seconds, about 10 are alive at once, well under the cap.
    system.maxParticles = 30;
    // Smoke is there from the start.
    emitter.GetComponent<ParticleSystemComponent>()->playOnAwake = true;
}

// Short blue-white sparks jumping off a damaged robot; the robot sets the rate.
void DamageSparks(SceneObject& root) {
    SceneObject& emitter = root.AddChild("Sparks");
    emitter.SetLocalPosition({0.0f, 0.45f, 0.0f});
    emitter.SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    ParticleSystem& system = Particles(emitter, EffectAssets::SparkMaterial());
    system.emissionRate = 5.0f;
    system.startLifetime = 0.45f;
    system.startSpeed = 1.8f;
    system.startSize = 0.11f;
    system.shapeAngle = 70.0f;
    system.shapeRadius = 0.2f;
    // Strong enough to bend the sparks back within their short life: one leaving straight up at
    // 1.8 stops rising after 0.3 of its 0.45 seconds.
    system.gravity = glm::vec3(0.0f, -6.0f, 0.0f);
    system.startColor = glm::vec4(1.0f, 0.95f, 0.6f, 1.0f);
    system.endColor = glm::vec4(0.6f, 0.8f, 1.0f, 0.0f);
    // The starting rate keeps only two or three sparks alive; the cap leaves room for rates up to
    // about 88 a second.
    system.maxParticles = 40;
}

// White steam puffing out of a badly damaged robot.
void DamageSteam(SceneObject& root) {
    SceneObject& emitter = root.AddChild("Steam");
    emitter.SetLocalPosition({0.0f, 0.5f, 0.0f});
    emitter.SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    ParticleSystem& system = Particles(emitter, EffectAssets::SmokeMaterial());
    system.emissionRate = 9.0f;
    system.startLifetime = 1.8f;
    system.startSpeed = 0.7f;
    system.startSize = 0.42f;
    system.shapeAngle = 20.0f;
    system.shapeRadius = 0.1f;
    system.gravity = glm::vec3(0.0f, 0.2f, 0.0f);
    system.startColor = glm::vec4(0.92f, 0.92f, 0.95f, 0.85f);
    // Alpha reaches 0 at the end of life, so puffs fade out instead of popping away.
    system.endColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    system.maxParticles = 30;
}

// Glittering dots rising round a robot as it dissolves or materialises.
void Sparkle(SceneObject& root, const glm::vec4& color) {
    SceneObject& emitter = root.AddChild("Sparkle");
    emitter.SetLocalPosition({0.0f, 0.05f, 0.0f});
    emitter.SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    ParticleSystem& system = Particles(emitter, EffectAssets::SparkMaterial());
    // A single burst that ends by itself, so a copy must be played again for another one. At 40 a
    // second and a life of 1 second it stays within the cap of 80.
    system.looping = false;
    system.emissionRate = 40.0f;
    system.startLifetime = 1.0f;
    system.startSpeed = 0.7f;
    system.startSize = 0.06f;
    system.shapeAngle = 10.0f;
    system.shapeRadius = 0.35f;
    system.startColor = color;
    system.endColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    system.maxParticles = 80;
}

// Puts a line of length 1 along the object's own +Z. Its points are local, so the object's
// transform places, aims and stretches the beam.
void Sight(SceneObject& root, float width, const glm::vec4& color) {
    LineRenderer& line = root.AddComponent<LineRendererComponent>().line;
    line.positions = {glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
    line.useWorldSpace = false;
    line.startWidth = width;
    line.endWidth = width;
    line.startColor = color;
    line.endColor = color;
    line.material = EffectAssets::GlowMaterial();
}

}  // namespace

void EffectAssets::RegisterTemplates(SceneRuntime& runtime) {
    PitSmoke(runtime.CreateTemplate(PIT_SMOKE));
    DamageSparks(runtime.CreateTemplate(DAMAGE_SPARKS));
    DamageSteam(runtime.CreateTemplate(DAMAGE_STEAM));
    Sparkle(runtime.CreateTemplate(DISSOLVE_SPARKLE), glm::vec4(1.0f, 0.55f, 0.25f, 1.0f));
    Sparkle(runtime.CreateTemplate(SPAWN_SPARKLE), glm::vec4(0.45f, 0.8f, 1.0f, 1.0f));
    // The two beams differ in width and alpha: the narrow one is nearly opaque, the one about four
    // times wider is faint.
    Sight(runtime.CreateTemplate(LASER_SIGHT1), 0.012f, glm::vec4(1.0f, 0.15f, 0.1f, 0.9f));
    Sight(runtime.CreateTemplate(LASER_SIGHT2), 0.05f, glm::vec4(1.0f, 0.1f, 0.05f, 0.22f));
}

// Callers share one instance, so a value set on the material itself shows on whatever else uses
// it.
const std::shared_ptr<Material>& EffectAssets::DissolveMaterial() {
    static const std::shared_ptr<Material> material = Cutout("Dissolve", glm::vec4(1.0f, 0.6f, 0.35f, 1.0f));
    return material;
}

const std::shared_ptr<Material>& EffectAssets::RespawnMaterial() {
    static const std::shared_ptr<Material> material = Cutout("Respawn", glm::vec4(0.6f, 0.85f, 1.0f, 1.0f));
    return material;
}

const std::shared_ptr<Material>& EffectAssets::SmokeMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto smoke = std::make_shared<Material>(Shader::Line(), "Smoke");
        smoke->SetBlendMode(Material::BlendMode::ALPHA);
        // SoftDot draws a new texture on each call, so smoke and sparks hold separate copies.
        smoke->SetMainTexture(SoftDot());
        smoke->doubleSided = true;
        return smoke;
    }();
    return material;
}

const std::shared_ptr<Material>& EffectAssets::SparkMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto spark = std::make_shared<Material>(Shader::Line(), "Spark");
        spark->SetBlendMode(Material::BlendMode::ADDITIVE);
        spark->SetMainTexture(SoftDot());
        spark->doubleSided = true;
        return spark;
    }();
    return material;
}

// No texture is set, so a beam's look comes from its line's width and colours.
const std::shared_ptr<Material>& EffectAssets::GlowMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto glow = std::make_shared<Material>(Shader::Line(), "Glow");
        glow->SetBlendMode(Material::BlendMode::ADDITIVE);
        glow->doubleSided = true;
        return glow;
    }();
    return material;
}

}  // namespace gs
