#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class Material;
class SceneObject;

// The scene-wide registry of the view's visual templates, grouped by purpose;
// templates are named templates of the scene runtime, copied with
// SceneRuntime::Instantiate. This holds the groups the board scenes read: the
// belt materials, the marker canvas, the pit smoke, the antenna's ray, the
// board decorations and the scenery's props and lamps; and the interface
// templates the in-game screens copy.
// A field left empty names no template, and the code that would copy it skips it.
class PrefabManager : public CopyableComponent<PrefabManager> {
public:
    struct Effects {
        // Smoke over the pits of boards built at run time.
        std::string PitSmoke;
        // The antenna's priority ray.
        std::string dishTargetRay = "dishTargetRay";
    };
    // Interface templates; each field's default is the name the screens register it under.
    struct GUI {
        // Icons, each a CardSymbol.
        struct Symbols {
            // The class symbol of instruction cards; also the start button and the timer.
            std::string Instruction = "Instruction";
            // A refused drawer action.
            std::string NotAllowed = "NotAllowed";
            // Action buttons.
            std::string Play = "Play";
            std::string FastForward = "FastForward";
            std::string Stop = "Stop";
            std::string Back = "Back";
            // The power-down button and marker.
            std::string ShutdownPrefab = "ShutdownPrefab";
        };
        // The large round action button.
        std::string buttonPrefab = "buttonPrefab";
        // A titled text panel with up to three buttons.
        std::string textPopUpPrefab = "textPopUpPrefab";
        // A text panel standing on the board.
        std::string textAnnotationPrefab = "textAnnotationPrefab";
        // The queued game messages' strip and the information strip.
        std::string textGameMessagePrefab = "textGameMessagePrefab";
        std::string infoMessagePrefab = "infoMessagePrefab";
        Symbols symbols;
    };
    struct Markers {
        // The world-space canvas on which tile markers are drawn.
        std::string markerCanvas = "markerCanvas";
    };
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

    // Fills the groups with the board's own templates and materials.
    PrefabManager();

    Effects effects;
    GUI gui;
    Markers markers;
    Makeup makeup;
    Materials materials;

    // The registry of the running scene: the one that woke last, or else the first
    // found in the loaded scenes of the current runtime; null when there is none.
    static PrefabManager* Instance();
    static Handle<PrefabManager> instance;

protected:
    void Awake() override;
};

}  // namespace gs
