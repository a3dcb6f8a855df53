#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class Marker;
class Material;
class SceneObject;

// The scene-wide registry of every visual that the game copies at run time
// (cards, slots, buttons, markers, shots, particle effects, board
// decorations, the scenery's props and lamps), grouped in records by purpose. A field names a template of the
// scene runtime, copied with SceneRuntime::Instantiate; the defaults are the
// names under which the board's templates (BoardTemplates) and, once their
// screens are built, the interface's templates are registered. A field left
// empty names no template, and the code that would copy it skips it.
//
// The cards and weapons name their symbol and shot by field (Card symbols
// "ForwardTextPrefab", shots "Laser1"): Symbols::Find and Effects::Find turn
// such a field name into the template it holds.
class PrefabManager : public CopyableComponent<PrefabManager> {
public:
    struct Texts {
        // Rows of the main menu's statistics.
        std::string generalText = "generalText";
        // The player information drawer.
        std::string coolText = "coolText";
    };
    struct Effects {
        // The shots: single laser (laser, multi-laser, rear laser), twin laser, the two magnetic beams.
        std::string Laser1 = "Laser1";
        std::string Laser2 = "Laser2";
        std::string TractorBeam = "TractorBeam";
        std::string PressorBeam = "PressorBeam";
        // Smoke over the pits of boards built at run time.
        std::string PitSmoke = "PitSmoke";
        // The damage effects of every robot model.
        std::string DamageElectricalSparks = "DamageElectricalSparks";
        std::string DamagePressurizedSteam = "DamagePressurizedSteam";
        // The antenna's priority ray.
        std::string dishTargetRay = "dishTargetRay";
        // The two lines of every laser sight.
        std::string laserSight1 = "laserSight1";
        std::string laserSight2 = "laserSight2";

        // The template of the field called `field`, or null when there is no such field.
        const std::string* Find(std::string_view field) const;
    };
    // Interface templates; each field's default is the name the screens register it under.
    struct GUI {
        // Icon templates (CardSymbol), in the record's order.
        struct Symbols {
            std::string ForwardTextPrefab = "ForwardTextPrefab";
            std::string Forward2TextPrefab = "Forward2TextPrefab";
            std::string Forward3TextPrefab = "Forward3TextPrefab";
            std::string BackwardTextPrefab = "BackwardTextPrefab";
            std::string UTurnTextPrefab = "UTurnTextPrefab";
            std::string RTurnTextPrefab = "RTurnTextPrefab";
            std::string LTurnTextPrefab = "LTurnTextPrefab";
            std::string CogsTextPrefab = "CogsTextPrefab";
            std::string MineTextPrefab = "MineTextPrefab";
            std::string MedkitTextPrefab = "MedkitTextPrefab";
            std::string LaserPrefab = "LaserPrefab";
            std::string TwinLaserPrefab = "TwinLaserPrefab";
            std::string PressorBeamPrefab = "PressorBeamPrefab";
            std::string TractorBeamPrefab = "TractorBeamPrefab";
            std::string CacheMemoryPrefab = "CacheMemoryPrefab";
            std::string ExtendedMemoryPrefab = "ExtendedMemoryPrefab";
            std::string CheapNavigatorPrefab = "CheapNavigatorPrefab";
            std::string PowerAmpPrefab = "PowerAmpPrefab";
            std::string RearLaserPrefab = "RearLaserPrefab";
            std::string ShieldPrefab = "ShieldPrefab";
            std::string AnchorPrefab = "AnchorPrefab";
            std::string WrenchPrefab = "WrenchPrefab";
            std::string DummyPrefab = "DummyPrefab";
            std::string InfoHealth = "InfoHealth";
            std::string InfoFlag = "InfoFlag";
            std::string InfoShop = "InfoShop";
            std::string Instruction = "Instruction";
            std::string PawnTarget = "PawnTarget";
            std::string PlayerCircle = "PlayerCircle";
            std::string PlayerIcon = "PlayerIcon";
            std::string NotAllowed = "NotAllowed";
            std::string TrashCan = "TrashCan";
            std::string Device = "Device";
            std::string Home = "Home";
            std::string Star = "Star";
            std::string Play = "Play";
            std::string FastForward = "FastForward";
            std::string Stop = "Stop";
            std::string Back = "Back";
            std::string ShutdownPrefab = "ShutdownPrefab";

            // The template of the field called `field`, or null when there is no such field.
            const std::string* Find(std::string_view field) const;
        };

        std::string emptyPrefab = "emptyPrefab";
        std::string buttonPrefab = "buttonPrefab";
        std::string coolTextButtonPrefab = "coolTextButtonPrefab";
        std::string cardPrefab = "cardPrefab";
        std::string registerSlotPrefab = "registerSlotPrefab";
        std::string handSlotPrefab = "handSlotPrefab";
        std::string slotContainerUiPrefab = "slotContainerUiPrefab";
        std::string textPopUpPrefab = "textPopUpPrefab";
        std::string textAnnotationPrefab = "textAnnotationPrefab";
        std::string textGameMessagePrefab = "textGameMessagePrefab";
        std::string infoMessagePrefab = "infoMessagePrefab";
        std::string pawnInfoPrefab = "pawnInfoPrefab";
        std::string pawnActionDisplay = "pawnActionDisplay";
        Symbols symbols;
    };
    // Marker templates (Marker), all copied with InstantiateMarker, and the canvas they lie on.
    struct Markers {
        std::string playerMarkerPrefab = "playerMarkerPrefab";
        std::string homeMarkerPrefab = "homeMarkerPrefab";
        std::string antennaMarkerPrefab = "antennaMarkerPrefab";
        std::string navigationMarkerPrefab = "navigationMarkerPrefab";
        std::string moveMarkerPrefab = "moveMarkerPrefab";
        std::string shutdownMarkerPrefab = "shutdownMarkerPrefab";
        std::string checkpointMarkerPrefab = "checkpointMarkerPrefab";
        std::string checkpointMarkerPuzzlePrefab = "checkpointMarkerPuzzlePrefab";
        std::string shopMarkerPrefab = "shopMarkerPrefab";
        std::string beltMarker1Prefab = "beltMarker1Prefab";
        std::string beltMarker2Prefab = "beltMarker2Prefab";
        std::string gearLeftPrefab = "gearLeftPrefab";
        std::string gearRightPrefab = "gearRightPrefab";
        std::string pawnTrailMarkerPrefab = "pawnTrailMarkerPrefab";
        std::string tileClickDirectionMarkerPrefab = "tileClickDirectionMarkerPrefab";
        // Boost markers (BoostMarker) of speed 1, 2 and 3.
        std::string boost1Prefab = "boost1Prefab";
        std::string boost2Prefab = "boost2Prefab";
        std::string boost3Prefab = "boost3Prefab";
        // The world-space canvas markers lie on: the board's shared one and each robot's own.
        std::string markerCanvas = "markerCanvas";
    };
    struct ShopItems {
        // Items of the workshop, the inventory and the player drawer.
        std::string equipmentItemPrefab = "equipmentItemPrefab";
        // The purchase and consumable queries: a rectangle with yes and no buttons.
        std::string ShopItemQueryPrefab = "ShopItemQueryPrefab";
    };
    struct CourseInfo {
        // Course and puzzle cards of the main menu and the classic end screen.
        std::string courseInfoPrefab = "courseInfoPrefab";
        std::string puzzleCollectionNamePrefab = "puzzleCollectionNamePrefab";
        // A spacer in the puzzle list.
        std::string puzzleInfoDummy = "puzzleInfoDummy";
    };
    // Board decorations.
    struct Makeup {
        std::string garageDoorOpen = "garageDoorOpen";
        std::string loudSpekar = "loudSpekar";
        std::string ladder = "ladder";
        std::string fireExtinguisher = "fireExtinguisher";
        std::string hammer = "hammer";
        std::vector<std::string> cardboardBoxes = {"cardboardBox"};
        std::vector<std::string> papers = {"paper_0"};
        std::string window = "window";
        // Loose props and lamps of the course scenes (SceneryProps).
        std::string plasticBarrel = "plasticBarrel";
        std::string metallicBarrel = "metallicBarrel";
        std::string metallicCannister = "metallicCannister";
        std::string swingingLamp = "swingingLamp";
        std::string flickeringLamp = "flickeringLamp";
    };
    struct Materials {
        // Belt surfaces of speed 1 and 2 that boards built at run time copy.
        std::shared_ptr<Material> beltRubber1;
        std::shared_ptr<Material> beltRubber2;
    };
    struct Selectors {
        // The tile selector of the respawn choice.
        std::string homeSelector = "homeSelector";
    };

    // Fills the groups with the board's own templates and materials.
    PrefabManager();

    Texts texts;
    Effects effects;
    GUI gui;
    Markers markers;
    ShopItems shopItems;
    CourseInfo courses;
    Makeup makeup;
    Materials materials;
    Selectors selectors;

    // The registry of the running scene: the one that woke last, or else the first
    // found in the loaded scenes of the current runtime; null when there is none.
    static PrefabManager* Instance();
    static Handle<PrefabManager> instance;

    // Copies the marker template `markerTemplate` under `parent` (a marker
    // canvas), standing at the parent's world position + `offset` and turned
    // to `orientation` about the vertical; a zero orientation (all four
    // components 0) keeps the template's own turn. Null (logged) when there is
    // no such template or it holds no Marker.
    static Marker* InstantiateMarker(std::string_view markerTemplate, SceneObject& parent,
                                     const glm::vec3& offset, const glm::quat& orientation);

protected:
    void Awake() override;
};

}  // namespace gs
