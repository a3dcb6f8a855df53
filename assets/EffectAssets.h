#pragma once

#include <memory>

namespace gs {

class Material;
class SceneRuntime;

// The look of the board's effects, in one place: the particle templates (smoke
// over pits, a damaged robot's electrical sparks and pressurised steam, the
// sparkle of a robot dissolving or materialising) and the two lines of a wall
// laser's aiming beam, plus the robots' dissolve and materialise materials.
// Particle templates are stopped systems under a root of the template's name;
// whoever copies one plays it.
class EffectAssets {
public:
    static constexpr const char* PIT_SMOKE = "PitSmoke";
    static constexpr const char* DAMAGE_SPARKS = "DamageElectricalSparks";
    static constexpr const char* DAMAGE_STEAM = "DamagePressurizedSteam";
    static constexpr const char* DISSOLVE_SPARKLE = "dissolveSparkle";
    static constexpr const char* SPAWN_SPARKLE = "spawnSparkle";
    // The aiming beam: a thin bright core and a wide faint haze.
    static constexpr const char* LASER_SIGHT1 = "laserSight1";
    static constexpr const char* LASER_SIGHT2 = "laserSight2";

    // Registers every effect template, replacing templates of the same names.
    static void RegisterTemplates(SceneRuntime& runtime);

    // The standard shader over a cloud texture whose alpha the threshold
    // "_cutoff" (0 to 1) eats away: a robot's look while it dissolves, and
    // while it materialises (a cooler, brighter tint).
    static const std::shared_ptr<Material>& DissolveMaterial();
    static const std::shared_ptr<Material>& RespawnMaterial();
    // Soft puffs blended over what lies behind (smoke, steam), soft glowing
    // dots added onto it (sparks), and plain glow added onto it (beams).
    static const std::shared_ptr<Material>& SmokeMaterial();
    static const std::shared_ptr<Material>& SparkMaterial();
    static const std::shared_ptr<Material>& GlowMaterial();
};

}  // namespace gs
