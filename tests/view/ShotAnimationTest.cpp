/*
 * Fires weapon shots from robot and wall models and checks, frame by frame on a manual clock, how
 * long the beams show, where they end, which sounds they request and that shots and bursts remove
 * themselves. Fire() asks the shooter's Graphics for its shots and starts each one's routine on
 * the driver; after that a shot advances only when a test steps the runtime. Sound requests
 * collect in `sounds` through installed hooks, while beam ends and burst positions are read from
 * the live scene. Hooks and animation speed are set through static calls, so the fixture's
 * destructor puts both back for the next test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "assets/BoardAssets.h"
#include "model/Weapon_MultiLaser.h"
#include "model/Weapons.h"
#include "platform/core/Clock.h"
#include "platform/render/Bounds.h"
#include "platform/render/LineRendererComponent.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/support/LogCapture.h"
#include "view/AnimationSpeed.h"
#include "view/BoardSceneConstruction.h"
#include "view/BoardTemplates.h"
#include "view/Explosion.h"
#include "view/Laser.h"
#include "view/Laser2.h"
#include "view/MagneticRay.h"
#include "view/PawnGraphics.h"
#include "view/ViewSounds.h"
#include "view/WallGraphics.h"

namespace gs {
namespace {

// Starts routines on behalf of a test.
class Driver : public Component {};

// One sound request of the view: what kind, which effect, on which object.
struct SoundEvent {
    // One of "once", "loop" or "stop", written by the matching hook in the fixture.
    std::string kind;
    // Means nothing for a "stop" event, because the stop hook is told no effect and fills in
    // LASER.
    ViewSounds::Effect effect;
    // Good only for comparing addresses: the object may already be destroyed when a test looks at
    // the list.
    const SceneObject* object;
};

// The board's templates on a manual clock of 1/16 s frames, with the sound
// requests recorded.
struct ShotFixture : ::testing::Test {
    // A power of two, so adding up frames in a float stays exact: 16 frames make exactly 1 s.
    static constexpr float FRAME = 1.0f / 16.0f;
    ManualClock clock{FRAME};
    // Stands after the clock it is given and before the runtime, so the runtime is built later and
    // destroyed earlier than both.
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    // Belongs to its scene object in the runtime, not to the fixture.
    Driver* driver = nullptr;
    std::vector<SoundEvent> sounds;

    ShotFixture() {
        // Comes before anything is instantiated, because Robot() and the tests ask for models by
        // template name.
        BoardTemplates::Register(runtime);
        driver = &runtime.CreateObject("Driver").AddComponent<Driver>();
        ViewSounds::Hooks hooks;
        hooks.playOneShot = [this](SceneObject& object, ViewSounds::Effect effect, float) {
            sounds.push_back({"once", effect, &object});
        };
        hooks.playLoop = [this](SceneObject& object, ViewSounds::Effect effect) {
            sounds.push_back({"loop", effect, &object});
        };
        hooks.stop = [this](SceneObject& object) {
            sounds.push_back({"stop", ViewSounds::Effect::LASER, &object});
        };
        ViewSounds::Install(std::move(hooks));
        runtime.Step();
    }
    // The hooks capture `this`, and `sounds` is destroyed before `runtime` because it is declared
    // later. Uninstalling here, ahead of both, keeps a sound requested during the runtime's
    // teardown from reaching a dead vector.
    ~ShotFixture() override {
        ViewSounds::Uninstall();
        AnimationSpeed::Set(Settings::AnimationSpeed::NORMAL);
    }

    // A robot model at world (x, 0, z) whose front faces +Z.
    SceneObject& Robot(float x, float z, int model = 0) {
        // The number is appended to the template name, so model 1 asks for PAWN_GRAPHICS followed
        // by "1".
        SceneObject* robot = runtime.Instantiate(BoardAssets::PAWN_GRAPHICS + std::to_string(model));
        robot->SetPosition({x, 0.0f, z});
        // The heading of forward (a quarter turn) faces the model +Z.
        robot->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        return *robot;
    }

    // Fires the weapon from `shooter` and starts the shots.
    std::vector<ShortAnimation*> Fire(SceneObject& shooter, const Weapon& weapon) {
        // Shoot() hands back the shots before they run; the loop below is what sets them going.
        std::vector<ShortAnimation*> shots = shooter.GetComponent<Graphics>()->Shoot(weapon).value();
        for (ShortAnimation* shot : shots) driver->StartRoutine(shot->AnimateGraphics());
        // The pointers go stale once a shot removes itself, so a caller that steps past the end
        // needs a Handle to tell.
        return shots;
    }

    // Steps until the shot has ended and is gone (a shot removes itself when it ends).
    void RunOut(ShortAnimation& shot) {
        // The handle turns false when the shot is destroyed, so the loop tests it before it asks
        // the shot anything.
        Handle<ShortAnimation> alive(&shot);
        while (alive && alive->AnimationIsRunning()) runtime.Step();
        // One more frame covers a shot that reports its end while its object is still waiting to
        // be removed.
        runtime.Step();
    }

    // The world end points of every beam line under `shot`.
    static std::vector<glm::vec3> BeamEnds(ShortAnimation& shot) {
        // Keeps the order in which the lines are found; the twin laser check relies on it to tell
        // one side from the other.
        std::vector<glm::vec3> ends;
        for (LineRendererComponent* line : shot.Object().GetComponentsInChildren<LineRendererComponent>(true))
            ends.push_back(Laser::BeamEnd(*line));
        return ends;
    }

    // An empty result means no burst is alive, which is how the tests both notice a burst and wait
    // for it to die out.
    std::vector<glm::vec3> ExplosionPositions() const {
        std::vector<glm::vec3> found;
        for (Explosion* explosion : runtime.FindComponents<Explosion>())
            found.push_back(explosion->Object().Position());
        return found;
    }

    // Where a ray along +Z through `point` first meets a drawn part of `model`, in world z.
    static float NearFace(SceneObject& model, const glm::vec3& point) {
        // Also the answer when no part lies on the ray, so callers check the result against a
        // plausible range before using it.
        float nearest = 1e9f;
        model.ForEachInTree([&](SceneObject& part) {
            if (MeshFilter* filter = part.GetComponent<MeshFilter>()) {
                // Works on the bounding box of each mesh in world space, not on its triangles. A
                // box counts when the point's x and y fall within it, and its smallest z is the
                // face. Boxes behind the point are not excluded, so the model has to stand ahead
                // of it.
                const Bounds box = filter->SharedMesh()->GetBounds().Transformed(part.LocalToWorldMatrix());
                if (point.x >= box.Min().x && point.x <= box.Max().x && point.y >= box.Min().y &&
                    point.y <= box.Max().y)
                    nearest = std::min(nearest, box.Min().z);
            }
        });
        return nearest;
    }
};

// Compares each axis on its own to within a thousandth of a unit; `what` tells the failures of
// several calls apart.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// Fires each weapon once at its speed, with all cases sharing one shooter and one scene. Every
// case therefore has to leave the scene free of shots and bursts, or the next one would see them.
TEST_F(ShotFixture, EveryWeaponShotRunsItsTimeSoundsAndRemovesItself) {
    using Speed = Settings::AnimationSpeed;
    struct Case {
        std::shared_ptr<Weapon> weapon;
        Speed speed;
        // True for weapons that use the LASER sound and can end in a burst, false for the two that
        // use BEAM and never burst.
        bool laser;
    };
    const std::vector<Case> cases = {
        {std::make_shared<Weapon_Laser>(), Speed::NORMAL, true},
        {std::make_shared<Weapon_Laser>(), Speed::FAST, true},
        {std::make_shared<Weapon_Laser>(), Speed::OFF, true},
        {std::make_shared<Weapon_RearLaser>(), Speed::NORMAL, true},
        {std::make_shared<Weapon_TwinLaser>(), Speed::FAST, true},
        {std::make_shared<Weapon_TwinLaser>(), Speed::OFF, true},
        {std::make_shared<Weapon_PressorBeam>(), Speed::NORMAL, false},
        {std::make_shared<Weapon_TractorBeam>(), Speed::OFF, false},
    };
    SceneObject& shooter = Robot(0.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.weapon->GetShotPrefab()) + " at speed " + std::to_string(int(c.speed)));
        AnimationSpeed::Set(c.speed);
        sounds.clear();
        // Made anew for each case, so a message logged by an earlier weapon cannot fail a later
        // one.
        test::LogCapture log;
        std::vector<ShortAnimation*> shots = Fire(shooter, *c.weapon);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_FALSE(log.Contains("no prefab"));
        ShortAnimation& shot = *shots[0];
        // `shot` is a plain reference and dangles once the shot removes itself, so the handle is
        // what tells whether it may still be touched.
        Handle<SceneObject> object(shot.Object());
        ASSERT_TRUE(shot.AnimationIsRunning());
        // The shot hangs under the muzzle node for the weapon's direction: the back one for BACK,
        // the forward one for the rest.
        EXPECT_EQ(object->Parent()->Name(), c.weapon->direction == Weapon::Direction::BACK
                                                ? BoardAssets::SHOT_BACK
                                                : BoardAssets::SHOT_FORWARD);

        // How long the beam shows and what follows it, as the template has them.
        float beamTime = 0, burstTime = 0;
        if (auto* single = dynamic_cast<Laser*>(&shot))
            std::tie(beamTime, burstTime) = std::pair(single->laserBeamTime, single->explosionTime);
        if (auto* twin = dynamic_cast<Laser2*>(&shot))
            std::tie(beamTime, burstTime) = std::pair(twin->laserBeamTime, twin->explosionTime);
        if (auto* ray = dynamic_cast<MagneticRay*>(&shot)) beamTime = ray->rayTime;
        // Also fails when the shot is none of the three classes tried above, since the time then
        // stays zero.
        ASSERT_GT(beamTime, 0.0f);
        // FAST still has its burst, and the total below is not shortened for it; only OFF drops
        // the burst time.
        const bool bursts = c.laser && c.speed != Speed::OFF;
        const float total = beamTime + (bursts ? burstTime : 0.0f);

        int frames = 0;
        bool explosionSeen = false;
        // The object is tested first, because the shot must not be read after its removal. The cap
        // of 200 frames, 12.5 s, keeps a shot that never ends from hanging the test.
        while (object && shot.AnimationIsRunning() && frames < 200) {
            runtime.Step();
            ++frames;
            // Remembered over all frames, as the burst may be gone again by the time the shot
            // ends.
            explosionSeen |= !ExplosionPositions().empty();
        }
        // The beams show for their whole time at every speed; the burst only with animation on.
        EXPECT_GE(frames * FRAME, total - 1e-4f);
        // One frame of slack is allowed because time moves in whole frames: a total of 0.5 s
        // passes with 8 or 9 frames, but not with 7 or 10.
        EXPECT_LE(frames * FRAME, total + FRAME + 1e-4f);
        EXPECT_FALSE(object) << "the shot removes its object when it ends";
        EXPECT_EQ(explosionSeen, bursts);

        // Stops the case here if fewer events came, since the next lines index the first two.
        ASSERT_GE(sounds.size(), 2u);
        EXPECT_EQ(sounds[0].kind, "loop");
        EXPECT_EQ(sounds[0].effect, c.laser ? ViewSounds::Effect::LASER : ViewSounds::Effect::BEAM);
        EXPECT_EQ(sounds[1].kind, "stop");
        EXPECT_EQ(sounds[1].object, sounds[0].object);
        // The burst must be the third event, after the loop has been stopped; the size is tested
        // first so that the index is valid.
        const bool boom = sounds.size() > 2 && sounds[2].kind == "once" &&
                          sounds[2].effect == ViewSounds::Effect::EXPLOSION;
        EXPECT_EQ(boom, bursts);

        // Bursts die out and remove themselves.
        for (int frame = 0; frame < 32 && !ExplosionPositions().empty(); ++frame) runtime.Step();
        // The wait allows 32 frames, which is 2 s, and a burst left over here would count as seen
        // in the next case.
        EXPECT_TRUE(ExplosionPositions().empty());
    }
}

// Puts the shooter, a prop, a target and a second robot in one line along +Z, at z = 0, 1.5, 3 and
// 5, and measures how far the beams reach.
TEST_F(ShotFixture, BeamsEndAtTheFirstRobotAheadPastSceneryProps) {
    SceneObject& shooter = Robot(0.0f, 0.0f);
    SceneObject& target = Robot(0.0f, 3.0f, 1);
    SceneObject& behind = Robot(0.0f, 5.0f);
    // A prop on the scenery layer between them is passed through.
    const glm::vec3 front = shooter.FindChild("Model")->FindChild(BoardAssets::SHOT_FORWARD)->Position();
    SceneObject& prop = *runtime.Instantiate(BoardAssets::FIRE_EXTINGUISHER);
    prop.SetPosition({front.x, front.y, 1.5f});
    // The layer is set on each part separately, so the whole tree has to be visited.
    prop.ForEachInTree([](SceneObject& part) { part.layer = BoardLayers::BOXES; });
    // Makes sure the prop really stands in the beam's way; NearFace() would return 1e9 if the ray
    // missed it, and passing it would prove nothing.
    ASSERT_LT(NearFace(prop, front), 2.0f);
    const float face = NearFace(target, front);
    ASSERT_LT(face, 3.0f);
    // With the centre at z = 3, the front face has to lie less than half a unit ahead of it.
    ASSERT_GT(face, 2.5f);

    for (auto weapon : std::vector<std::shared_ptr<Weapon>>{std::make_shared<Weapon_Laser>(),
                                                            std::make_shared<Weapon_TwinLaser>(),
                                                            std::make_shared<Weapon_TractorBeam>()}) {
        SCOPED_TRACE(std::string(weapon->GetShotPrefab()));
        ShortAnimation& shot = *Fire(shooter, *weapon).at(0);
        // The beam is measured after the shot has had a frame to run.
        runtime.Step();
        const glm::vec3 muzzle = shot.Object().Position();
        std::vector<glm::vec3> ends = BeamEnds(shot);
        ASSERT_FALSE(ends.empty());
        // Stays zero for a single beam, which then has to end exactly on the centre line.
        glm::vec3 side(0.0f);
        if (auto* twin = dynamic_cast<Laser2*>(&shot)) {
            side = twin->globalOffset;
            // With no offset the two beams would coincide and the check of their sides would say
            // nothing.
            ASSERT_GT(glm::length(side), 0.01f);
        }
        for (size_t i = 0; i < ends.size(); ++i) {
            // Twin beams run side by side, each as far as the centre's ray.
            const float sign = side == glm::vec3(0.0f) ? 0.0f : (i % 2 == 0 ? 1.0f : -1.0f);
            ExpectNear(ends[i], glm::vec3(muzzle.x, muzzle.y, face) + sign * side, "beam end");
        }
        RunOut(shot);
        // Waits for the burst to die out, so the next weapon starts in a scene without one.
        for (int frame = 0; frame < 32 && !ExplosionPositions().empty(); ++frame) runtime.Step();
    }
    // The burst of a laser goes where its beam ended.
    ShortAnimation& laser = *Fire(shooter, Weapon_Laser()).at(0);
    // Read now, because the laser's object may be gone by the time the burst is compared.
    const glm::vec3 laserMuzzle = laser.Object().Position();
    while (ExplosionPositions().empty() && laser.AnimationIsRunning()) runtime.Step();
    ASSERT_EQ(ExplosionPositions().size(), 1u);
    ExpectNear(ExplosionPositions()[0], {laserMuzzle.x, laserMuzzle.y, face}, "burst");
    RunOut(laser);

    // With the target gone the beam reaches the robot behind it.
    target.SetActive(false);
    ShortAnimation& past = *Fire(shooter, Weapon_Laser()).at(0);
    runtime.Step();
    EXPECT_NEAR(BeamEnds(past)[0].z, NearFace(behind, front), 1e-3f);
    RunOut(past);
}

// Fires from a laser mounted on a wall, first into empty space and then at a robot placed in its
// path.
TEST_F(ShotFixture, WallLaserBeamLeavesItsOwnWallAndReachesFullLengthWhenNothingIsAhead) {
    SceneObject& wall = *runtime.Instantiate(BoardAssets::THIN_WALL);
    wall.SetPosition({10.0f, 0.0f, 0.0f});
    ASSERT_NE(BoardSceneConstruction::InstantiateWallLaser(BoardAssets::WALL_MOUNTED_LASER, wall, 0.0f),
              nullptr);
    // Runs after the laser is mounted and before the first shot.
    wall.GetComponent<WallGraphics>()->LookForExtras();
    const Weapon_MultiLaser weapon(1);

    ShortAnimation& free = *Fire(wall, weapon).at(0);
    runtime.Step();
    const glm::vec3 muzzle = free.Object().Position();
    const glm::vec3 ahead = free.Object().Forward();
    // The expected end is worked out while the shot still exists, since its position and heading
    // cannot be read after it ends.
    const glm::vec3 far = muzzle + ahead * BoardTemplates::BEAM_LENGTH;
    ExpectNear(BeamEnds(free)[0], far, "nothing ahead");
    // Its burst is at the end of the full beam.
    while (ExplosionPositions().empty() && free.AnimationIsRunning()) runtime.Step();
    ASSERT_EQ(ExplosionPositions().size(), 1u);
    ExpectNear(ExplosionPositions()[0], far, "burst");
    RunOut(free);

    // Placed three units along the shot's own heading, so the test does not depend on which way
    // the mounted laser faces.
    SceneObject& target = Robot(muzzle.x + 3.0f * ahead.x, muzzle.z + 3.0f * ahead.z);
    (void)target;
    ShortAnimation& shot = *Fire(wall, weapon).at(0);
    runtime.Step();
    const glm::vec3 end = BeamEnds(shot)[0];
    // The dot product with the heading gives the distance travelled along the shot. A beam caught
    // by its own wall would give a value near 0; one stopped by the robot's front ends a little
    // short of 3.
    const float reach = glm::dot(end - muzzle, ahead);
    EXPECT_GT(reach, 2.5f);
    EXPECT_LT(reach, 3.0f);
    // Rebuilding the end from the distance alone shows that the beam did not drift sideways.
    ExpectNear(end, muzzle + ahead * reach, "along the shot");
}

}  // namespace
}  // namespace gs
