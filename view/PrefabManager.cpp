/*
 * Gives the rest of the view one shared registry of template names and copies markers from it.
 * Awake publishes the registry and Instance returns it, searching the current runtime when none is
 * held. The two Find methods translate a field name into the template name stored in that field,
 * using tables of member pointers. InstantiateMarker then takes a template name, not a field name,
 * and returns a placed marker or null.
 */
#include "view/PrefabManager.h"

#include <utility>

#include "assets/BoardAssets.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneRuntime.h"
#include "view/Marker.h"

namespace gs {

// Set by Awake and refilled by Instance when empty, so callers should go through Instance and not
// read it directly.
Handle<PrefabManager> PrefabManager::instance;

namespace {

// Searches the table in order; N is deduced from the array, so adding a row needs no other change.
// The result points into the group itself: it shows later changes to the field and is valid only
// as long as the group lives.
template <class Group, size_t N>
const std::string* FindField(const Group& group,
                             const std::pair<const char*, std::string Group::*> (&fields)[N],
                             std::string_view field) {
    for (const auto& [name, member] : fields)
        if (field == name) return &(group.*member);
    return nullptr;
}

}  // namespace

const std::string* PrefabManager::Effects::Find(std::string_view field) const {
    using E = Effects;
    // Built once, on the first call. Member pointers belong to no particular object, so one table
    // serves every Effects. A field added to the record is not found by name until it gets a row
    // here.
    static const std::pair<const char*, std::string E::*> fields[] = {
        {"Laser1", &E::Laser1},
        {"Laser2", &E::Laser2},
        {"TractorBeam", &E::TractorBeam},
        {"PressorBeam", &E::PressorBeam},
        {"PitSmoke", &E::PitSmoke},
        {"DamageElectricalSparks", &E::DamageElectricalSparks},
        {"DamagePressurizedSteam", &E::DamagePressurizedSteam},
        {"dishTargetRay", &E::dishTargetRay},
        {"laserSight1", &E::laserSight1},
        {"laserSight2", &E::laserSight2},
    };
    return FindField(*this, fields, field);
}

const std::string* PrefabManager::GUI::Symbols::Find(std::string_view field) const {
    using S = Symbols;
    // Names must match exactly, including case: "Star" is found, "star" gives null. A field that
    // exists but holds an empty name still gives a non-null pointer, so callers have to treat the
    // two cases separately.
    static const std::pair<const char*, std::string S::*> fields[] = {
        {"ForwardTextPrefab", &S::ForwardTextPrefab},
        {"Forward2TextPrefab", &S::Forward2TextPrefab},
        {"Forward3TextPrefab", &S::Forward3TextPrefab},
        {"BackwardTextPrefab", &S::BackwardTextPrefab},
        {"UTurnTextPrefab", &S::UTurnTextPrefab},
        {"RTurnTextPrefab", &S::RTurnTextPrefab},
        {"LTurnTextPrefab", &S::LTurnTextPrefab},
        {"CogsTextPrefab", &S::CogsTextPrefab},
        {"MineTextPrefab", &S::MineTextPrefab},
        {"MedkitTextPrefab", &S::MedkitTextPrefab},
        {"LaserPrefab", &S::LaserPrefab},
        {"TwinLaserPrefab", &S::TwinLaserPrefab},
        {"PressorBeamPrefab", &S::PressorBeamPrefab},
        {"TractorBeamPrefab", &S::TractorBeamPrefab},
        {"CacheMemoryPrefab", &S::CacheMemoryPrefab},
        {"ExtendedMemoryPrefab", &S::ExtendedMemoryPrefab},
        {"CheapNavigatorPrefab", &S::CheapNavigatorPrefab},
        {"PowerAmpPrefab", &S::PowerAmpPrefab},
        {"RearLaserPrefab", &S::RearLaserPrefab},
        {"ShieldPrefab", &S::ShieldPrefab},
        {"AnchorPrefab", &S::AnchorPrefab},
        {"WrenchPrefab", &S::WrenchPrefab},
        {"DummyPrefab", &S::DummyPrefab},
        {"InfoHealth", &S::InfoHealth},
        {"InfoFlag", &S::InfoFlag},
        {"InfoShop", &S::InfoShop},
        {"Instruction", &S::Instruction},
        {"PawnTarget", &S::PawnTarget},
        {"PlayerCircle", &S::PlayerCircle},
        {"PlayerIcon", &S::PlayerIcon},
        {"NotAllowed", &S::NotAllowed},
        {"TrashCan", &S::TrashCan},
        {"Device", &S::Device},
        {"Home", &S::Home},
        {"Star", &S::Star},
        {"Play", &S::Play},
        {"FastForward", &S::FastForward},
        {"Stop", &S::Stop},
        {"Back", &S::Back},
        {"ShutdownPrefab", &S::ShutdownPrefab},
    };
    return FindField(*this, fields, field);
}

// Only the materials need code here; the template names come from the defaults of the records.
PrefabManager::PrefabManager() {
    materials.beltRubber1 = BoardAssets::BeltRubber(1);
    materials.beltRubber2 = BoardAssets::BeltRubber(2);
}

void PrefabManager::Awake() {
    // Replaces any earlier registry without a check, so the last one to wake wins.
    instance = this;
}

PrefabManager* PrefabManager::Instance() {
    // Covers calls made before a registry has woken. A registry found is kept for later calls; a
    // failed search is not remembered and is repeated next time.
    if (!instance)
        if (SceneRuntime* runtime = SceneRuntime::Current())
            instance = runtime->FindComponent<PrefabManager>();
    return instance.Get();
}

Marker* PrefabManager::InstantiateMarker(std::string_view markerTemplate, SceneObject& parent,
                                         const glm::vec3& offset, const glm::quat& orientation) {
    SceneRuntime& runtime = parent.Runtime();
    const SceneObject* original = runtime.FindTemplate(markerTemplate);
    if (!original) {
        Log::Error("PrefabManager: no marker template " + std::string(markerTemplate));
        return nullptr;
    }
    // Callers that give no orientation pass the zero rotation.
    const bool none =
        orientation.x == 0.0f && orientation.y == 0.0f && orientation.z == 0.0f && orientation.w == 0.0f;
    // The test is for four zeros, which is no valid rotation. The identity has w = 1, so it counts
    // as a real orientation and overrides the template's turn.
    const glm::quat heading = none ? original->LocalRotation() : orientation;
    SceneObject& copy = runtime.Instantiate(*original, &parent);
    Marker* marker = copy.GetComponent<Marker>();
    if (!marker) {
        Log::Error("PrefabManager: template " + std::string(markerTemplate) + " holds no marker");
        // The copy already hangs under the parent, so it is removed at once to leave no stray
        // object there.
        runtime.DestroyImmediate(copy);
        return nullptr;
    }
    // The offset is added in world axes and does not turn with the parent: a parent at (2, 0, 3)
    // and an offset of (0, 1, 0) give (2, 1, 3).
    marker->Place(parent.Position() + offset, heading);
    return marker;
}

}  // namespace gs
