#include "view/SceneryTemplates.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "assets/BoardAssets.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LightComponent.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/SceneRuntime.h"
#include "view/BeltMover.h"
#include "view/FallingObject.h"
#include "view/FlickeringLight.h"
#include "view/OffBoardTrigger.h"
#include "view/PawnFallTrigger.h"
#include "view/ShortAnimation.h"
#include "view/SvingingLight.h"

namespace gs {

namespace {

using Skip = std::function<bool(const SceneObject&)>;

// Box colliders fitted to the drawn parts of a tree, so that rays and props
// meet what is drawn; a flat part gets a thin one. Parts on the layer that
// never stops a ray, and the parts `skip` names, get none.
void FitColliders(SceneObject& root, const Skip& skip = nullptr) {
    root.ForEachInTree([&](SceneObject& part) {
        const MeshFilter* filter = part.GetComponent<MeshFilter>();
        if (!filter || !filter->SharedMesh() || part.GetComponent<Collider>()) return;
        if (part.layer == BoardLayers::IGNORE_RAYCAST || (skip && skip(part))) return;
        const Bounds& bounds = filter->SharedMesh()->GetBounds();
        BoxCollider& box = part.AddComponent<BoxCollider>();
        box.center = bounds.center;
        box.size = glm::max(bounds.extents * 2.0f, glm::vec3(SceneryTemplates::THIN));
    });
}

SceneObject* Find(SceneRuntime& runtime, const char* name) {
    return runtime.FindTemplate(name);
}

void SetLayer(SceneObject& root, int layer) {
    root.ForEachInTree([&](SceneObject& part) { part.layer = layer; });
}

// A trigger box child of a tile, `size` big, whose top is `top` above the tile.
SceneObject& TriggerChild(SceneObject& tile, const char* name, const glm::vec3& size, float top) {
    SceneObject& child = tile.AddChild(name);
    child.SetLocalPosition({0.0f, top - size.y * 0.5f, 0.0f});
    BoxCollider& box = child.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return child;
}

// A belt tile carries props along its surface: straight belts `speed` units
// per second towards +Z of the drawing, curves round the corner they turn about.
void Belt(SceneObject& tile, float speed, bool curved) {
    SceneObject& trigger = TriggerChild(tile, "BeltTrigger", {1.0f, 0.5f, 1.0f}, 0.5f);
    // A straight belt reaches a little past its end, so that it tips what it carries
    // over the edge of the board rather than leaving it balanced there.
    if (!curved) trigger.SetLocalPosition(trigger.LocalPosition() + glm::vec3(0.0f, 0.0f, 0.1f));
    // Facing against the way the belt runs, which the belt's motion is measured against.
    trigger.SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    BeltMover& mover = trigger.AddComponent<BeltMover>();
    mover.trigger = trigger.GetComponent<BoxCollider>();
    mover.type = curved ? BeltMover::Type::CURVE : BeltMover::Type::STRAIGHT;
    if (curved) {
        // The curve runs round the tile's corner at half a unit: the speed along its middle.
        SceneObject& centre = tile.AddChild("TurnCentre");
        centre.SetLocalPosition({0.5f, 0.0f, -0.5f});
        mover.beltRotationCentre = &centre;
        mover.beltSpeed = glm::degrees(speed / 0.5f);
    } else
        mover.beltSpeed = speed;
}

// A gear tile turns a wheel that carries what lies on it. The wheel that turns
// is a collider of its own, so that the drawn board stays still.
void Gear(SceneObject& tile, bool right) {
    SceneObject* wheel = tile.FindChild("Gear");
    const MeshFilter* filter = wheel ? wheel->GetComponent<MeshFilter>() : nullptr;
    if (!filter || !filter->SharedMesh()) return;
    SceneObject& turning = tile.AddChild("GearCollider");
    turning.SetLocalPosition(wheel->LocalPosition());
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->positions = filter->SharedMesh()->Vertices();
    MeshCollider& collider = turning.AddComponent<MeshCollider>();
    collider.mesh = mesh;
    collider.convex = true;
    turning.AddComponent<RigidBody>().SetKinematic(true);
    GearMover& mover = tile.AddComponent<GearMover>();
    mover.right = right;
    mover.gearSpeed = SceneryTemplates::GEAR_SPEED;
    mover.gearCollider = &collider;
}

// A loose prop: on the props' layer, with its body and its kind.
template <class Kind>
void Prop(SceneObject& root, float mass, int layer, const std::function<void(SceneObject&)>& shape) {
    SetLayer(root, layer);
    shape(root);
    root.AddComponent<RigidBody>().mass = mass;
    root.AddComponent<Kind>();
}

void Props(SceneRuntime& runtime) {
    if (SceneObject* box = Find(runtime, BoardAssets::CARDBOARD_BOX))
        Prop<Cardboard>(*box, 0.5f, BoardLayers::BOXES, [](SceneObject& root) { FitColliders(root); });
    for (const char* name : {BoardAssets::PLASTIC_BARREL, BoardAssets::METALLIC_BARREL}) {
        SceneObject* barrel = Find(runtime, name);
        if (!barrel) continue;
        auto drum = [](SceneObject& root) {
            // The drum is the convex hull of its drawn side, so it rolls when it lies down.
            SceneObject* body = root.FindChild(BoardAssets::BODY);
            const MeshFilter* filter = body ? body->GetComponent<MeshFilter>() : nullptr;
            if (!filter || !filter->SharedMesh()) return;
            auto mesh = std::make_shared<CollisionMesh>();
            mesh->positions = filter->SharedMesh()->Vertices();
            MeshCollider& collider = body->AddComponent<MeshCollider>();
            collider.mesh = mesh;
            collider.convex = true;
        };
        if (std::string_view(name) == BoardAssets::PLASTIC_BARREL)
            Prop<PlasticBarrel>(*barrel, 1.0f, BoardLayers::BOXES, drum);
        else
            Prop<MetallicBarrel>(*barrel, 4.0f, BoardLayers::BOXES, drum);
    }
    if (SceneObject* canister = Find(runtime, BoardAssets::METALLIC_CANNISTER))
        Prop<MetallicCannister>(*canister, 2.0f, BoardLayers::BOXES, [](SceneObject& root) {
            // A bottle with round shoulders, lying along X.
            CapsuleCollider& capsule = root.AddComponent<CapsuleCollider>();
            capsule.center = {0.0f, 0.09f, 0.0f};
            capsule.radius = 0.09f;
            capsule.height = 0.5f;
            capsule.direction = 0;
        });
    if (SceneObject* window = Find(runtime, BoardAssets::WINDOW))
        Prop<Window>(*window, 3.0f, BoardLayers::WINDOWS, [](SceneObject& root) { FitColliders(root); });
}

void Lamps(SceneRuntime& runtime) {
    if (SceneObject* lamp = Find(runtime, BoardAssets::SWINGING_LAMP)) {
        SvingingLight& swing = lamp->AddComponent<SvingingLight>();
        swing.amp = {6.0f, 0.0f, 4.0f};
        swing.freq = {0.25f, 0.0f, 0.18f};
    }
    if (SceneObject* lamp = Find(runtime, BoardAssets::FLICKERING_LAMP)) {
        FlickeringLight& flicker = lamp->AddComponent<FlickeringLight>();
        flicker.flickerIntensityFactor = 0.2f;
        if (SceneObject* glow = lamp->FindChild(BoardAssets::LAMP_LIGHT))
            flicker.light = glow->GetComponent<LightComponent>();
    }
}

}  // namespace

void SceneryTemplates::Register(SceneRuntime& runtime) {
    BoardLayers::Name();
    // The glowing sight of a wall laser is light, not a thing.
    if (SceneObject* laser = Find(runtime, BoardAssets::WALL_MOUNTED_LASER))
        if (SceneObject* sight = laser->FindChild("Sight")) sight->layer = BoardLayers::IGNORE_RAYCAST;

    // Everything solid of the board and round it.
    const char* solid[] = {
        BoardAssets::PLAIN_TILE,
        BoardAssets::SHOP_TILE,
        BoardAssets::ONE_BELT_TILE,
        BoardAssets::ONE_BELT_RIGHT_TILE,
        BoardAssets::ONE_BELT_LEFT_TILE,
        BoardAssets::TWO_BELT_TILE,
        BoardAssets::TWO_BELT_RIGHT_TILE,
        BoardAssets::TWO_BELT_LEFT_TILE,
        BoardAssets::PIT_TILE,
        BoardAssets::VOID_TILE,
        BoardAssets::GEAR_LEFT_TILE,
        BoardAssets::GEAR_RIGHT_TILE,
        BoardAssets::CHECKPOINT_FLAG_POLE,
        BoardAssets::ANTENNA_TOWER,
        BoardAssets::SIDE_WALL,
        BoardAssets::THIN_WALL,
        BoardAssets::WALL_MOUNTED_LASER,
        BoardAssets::WALL_MOUNTED_PUSHER,
        BoardAssets::WALL_FRAME,
        BoardAssets::WALL_FRAME_12,
        BoardAssets::WALL_FRAME_16,
        BoardAssets::WALL_PILLAR,
        BoardAssets::WALL_UPPER_FRAME,
        BoardAssets::WALL_UPPER_FRAME_12,
        BoardAssets::WALL_UPPER_FRAME_16,
        BoardAssets::WALL_ROOF,
        BoardAssets::WALL_ROOF_12,
        BoardAssets::WALL_ROOF_16,
        BoardAssets::GARAGE_DOOR_OPEN,
        BoardAssets::LADDER,
        BoardAssets::LOUDSPEAKER,
        BoardAssets::FIRE_EXTINGUISHER,
        BoardAssets::HAMMER,
        BoardAssets::PAPER,
    };
    // The drawn gear does not turn (the board is drawn as one still piece): its collider does.
    const Skip gearWheel = [](const SceneObject& part) {
        return part.Name() == "Gear" || (part.Parent() && part.Parent()->Name() == "Gear");
    };
    for (const char* name : solid)
        if (SceneObject* root = Find(runtime, name)) FitColliders(*root, gearWheel);

    for (const auto& [name, speed, curved] : {std::tuple{BoardAssets::ONE_BELT_TILE, 1, false},
                                              {BoardAssets::ONE_BELT_RIGHT_TILE, 1, true},
                                              {BoardAssets::ONE_BELT_LEFT_TILE, 1, true},
                                              {BoardAssets::TWO_BELT_TILE, 2, false},
                                              {BoardAssets::TWO_BELT_RIGHT_TILE, 2, true},
                                              {BoardAssets::TWO_BELT_LEFT_TILE, 2, true}})
        if (SceneObject* tile = Find(runtime, name))
            Belt(*tile, std::abs(BoardAssets::BeltScrollSpeed(speed)), curved);
    if (SceneObject* tile = Find(runtime, BoardAssets::GEAR_LEFT_TILE)) Gear(*tile, false);
    if (SceneObject* tile = Find(runtime, BoardAssets::GEAR_RIGHT_TILE)) Gear(*tile, true);
    // Pits and voids let robots fall when they come over the middle of the hole,
    // so that they drop in rather than catch on the rim. (The trigger reaches up
    // into the robot's body, which stands above its treads.)
    for (const char* name : {BoardAssets::PIT_TILE, BoardAssets::VOID_TILE})
        if (SceneObject* tile = Find(runtime, name))
            TriggerChild(*tile, "PitTrigger", {0.12f, 0.6f, 0.12f}, 0.3f).AddComponent<InPitTrigger>();
    if (SceneObject* board = Find(runtime, BoardAssets::BOARD_COLLIDER)) {
        OffBoardTrigger* trigger = board->GetComponent<OffBoardTrigger>();
        if (!trigger) trigger = &board->AddComponent<OffBoardTrigger>();
        trigger->Box();
    }

    // Robot models: solid, kinematic while on the board, tagged for the props that meet them.
    for (int model = 0; model < BoardAssets::PAWN_MODEL_COUNT; ++model)
        if (SceneObject* robot =
                Find(runtime, (BoardAssets::PAWN_GRAPHICS + std::to_string(model)).c_str())) {
            robot->tag = "Pawn";
            FitColliders(*robot);
            RigidBody& body = robot->GetComponent<RigidBody>() ? *robot->GetComponent<RigidBody>()
                                                               : robot->AddComponent<RigidBody>();
            body.mass = ROBOT_MASS;
            body.SetKinematic(true);
        }
    Props(runtime);
    Lamps(runtime);
}

}  // namespace gs
