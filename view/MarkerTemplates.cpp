/*
 * Builds the marker templates from a table of sizes, colours and pictures, along with the canvas
 * they lie on. Build makes the parts common to the markers: a root with the rectangle and marker
 * component, and a face with the picture and outline. Register runs it over the table, then adds a
 * pulse to the trail dot and, through Boost, a name label to the boosts. Both additions rely on
 * what Build returns, and the pulse also on the face being the root's first child.
 */
#include "view/MarkerTemplates.h"

#include <cstdint>

#include <glm/gtc/quaternion.hpp>

#include "assets/MarkerAssets.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/UiImage.h"
#include "platform/render/CameraComponent.h"
#include "platform/scene/SceneRuntime.h"
#include "view/BoostMarker.h"
#include "view/Marker.h"
#include "widgets/ColorConversion.h"
#include "widgets/GeneralImage.h"
#include "widgets/GeneralRichText.h"
#include "widgets/UiObjectTransparency.h"

namespace gs {
namespace {

using Sprite = MarkerAssets::Sprite;

constexpr uint32_t WHITE = PackRgba(255, 255, 255, 255);

// A turn of `degrees` about the vertical, as a child of a flat marker sees it.
glm::quat InPlane(float degrees) {
    // A marker's world turn is heading * Flat(). Multiplying this result on the right cancels the
    // inner Flat() pair and leaves heading * yaw * Flat(), so the yaw adds to the heading: -90
    // under a heading of 90 gives 0.
    const glm::quat yaw = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::inverse(Marker::Flat()) * yaw * Marker::Flat();
}

// One row of the table below. Rows are filled by position and may stop early, leaving the rest at
// their defaults, so a new field belongs at the end.
struct Art {
    const char* name;
    Sprite sprite;
    float size;
    uint32_t color;
    // Robots' markers: how high they hover, and whether their face turns with the robot.
    float lift = 0.0f;
    bool robot = false;
    // Outlined from the start, to stand out over whatever lies behind.
    bool outlined = false;
    // Units of the face across the marker (0: the marker's own), for a face
    // that holds an interface icon drawn in a box of ICON_BOX units.
    float faceUnits = 0.0f;
};

// `Kind` lets a boost have its own marker class on the same build; the returned marker belongs to
// the template and can be extended by the caller.
template <class Kind = Marker>
Kind& Build(SceneRuntime& runtime, const Art& art) {
    SceneObject& root = runtime.CreateTemplate(art.name);
    RectTransform& rect = root.AddComponent<RectTransform>();
    rect.sizeDelta = glm::vec2(art.size);
    rect.lift = art.lift;
    Kind& marker = root.AddComponent<Kind>();
    marker.rect = &rect;

    SceneObject& face = root.AddChild("Face");
    RectTransform& faceRect = face.AddComponent<RectTransform>();
    if (art.faceUnits > 0.0f) {
        // The face is made larger in its own units and scaled back to the marker's size: 3.75
        // units at a scale of 0.5 / 3.75 again span 0.5. Children of the face can then be sized in
        // those finer units.
        faceRect.sizeDelta = glm::vec2(art.faceUnits);
        face.SetLocalScale(glm::vec3(art.size / art.faceUnits));
    } else {
        // Without units of its own the face fills the root, so resizing the marker resizes the
        // picture.
        faceRect.Stretch();
    }
    if (art.robot) face.SetLocalRotation(InPlane(-90.0f));
    UiImage& image = face.AddComponent<UiImage>();
    image.sprite = MarkerAssets::Atlas();
    image.spriteRect = MarkerAssets::SpriteRect(art.sprite);
    // The picture takes no pointer hits, so it does not block what lies behind it.
    image.raycastTarget = false;
    Outline& outline = face.AddComponent<Outline>();
    outline.effectColor = glm::vec4(0.0f, 0.0f, 0.0f, 0.8f);
    // The offset follows the marker's size: a 0.55 sign gets about 0.019 each way.
    outline.effectDistance = glm::vec2(art.size * 0.035f, -art.size * 0.035f);
    // The outline component is there even when off, so that it can be switched on later without
    // adding one.
    outline.SetEnabled(art.outlined);
    GeneralImage& general = face.AddComponent<GeneralImage>();
    general.image = &image;
    general.outline = &outline;
    marker.graphics = {&general};
    marker.SetColor(art.color);
    return marker;
}

// The root carries the Flat() turn that Marker::Heading takes off again, so markers and canvas
// must go on using the same one. No world camera is set here; UseMainCamera gives one to a canvas.
void MarkerCanvas(SceneRuntime& runtime) {
    SceneObject& root = runtime.CreateTemplate("markerCanvas");
    root.SetLocalPosition({0.0f, MarkerTemplates::CANVAS_HEIGHT, 0.0f});
    root.SetLocalRotation(Marker::Flat());
    RectTransform& rect = root.AddComponent<RectTransform>();
    rect.sizeDelta = glm::vec2(1.0f);
    gs::Canvas& canvas = root.AddComponent<gs::Canvas>();
    canvas.renderMode = gs::Canvas::RenderMode::WORLD_SPACE;
    canvas.sortingOrder = MarkerTemplates::BOARD_SORTING_ORDER;
}

void Boost(SceneRuntime& runtime, const char* name, Sprite sprite) {
    // Build has already added the face, so the label becomes the second child and the face stays
    // the first.
    BoostMarker& marker = Build<BoostMarker>(runtime, {name, sprite, 0.7f, PackRgba(255, 140, 30, 220)});
    SceneObject& label = marker.Object().AddChild(MarkerTemplates::BOOST_NAME);
    RectTransform& rect = label.AddComponent<RectTransform>();
    // Text sizes are in hundredths of a tile.
    label.SetLocalScale(glm::vec3(0.01f));
    label.SetLocalRotation(InPlane(180.0f));
    rect.anchoredPosition = {0.0f, -0.32f};
    // At the scale of 0.01 this box covers 0.95 by 0.22 of a tile, and the font size of 15 comes
    // to 0.15. The position above is in the marker's units and is not scaled down.
    rect.sizeDelta = {95.0f, 22.0f};
    Label& text = label.AddComponent<Label>();
    text.settings.fontSize = 15;
    text.settings.horizontalAlignment = HorizontalAlignment::CENTER;
    text.settings.verticalAlignment = VerticalAlignment::MIDDLE;
    text.outline = {2.0f, PackRgba(0, 0, 0, 230)};
    GeneralRichText& rich = label.AddComponent<GeneralRichText>();
    rich.rect = &rect;
    rich.text = &text;
    rich.SetColor(WHITE);
    // The marker keeps a pointer to the text, through which the name can be filled in later.
    marker.pawnName = &rich;
}

}  // namespace

void MarkerTemplates::UseMainCamera(SceneObject& canvas) {
    // An object without a canvas is left as it is.
    if (gs::Canvas* own = canvas.GetComponent<gs::Canvas>())
        own->worldCamera = CameraComponent::Main(canvas.Runtime());
}

void MarkerTemplates::Register(SceneRuntime& runtime) {
    MarkerCanvas(runtime);
    // The home, checkpoint and shop signs share one size.
    const float sign = 0.55f;
    const Art markers[] = {
        {"playerMarkerPrefab", Sprite::RING, 0.92f, WHITE, 0.0f, true},
        {"shutdownMarkerPrefab", Sprite::POWER, 0.45f, WHITE, 0.75f, true, true},
        // An icon in its 100-unit box at the move marker's size 0.03 covers four fifths of the plate.
        {"moveMarkerPrefab", Sprite::PLATE, 0.5f, PackRgba(20, 22, 28, 215), 0.95f, true, false, 3.75f},
        {"homeMarkerPrefab", Sprite::HOME, sign, WHITE},
        {"checkpointMarkerPrefab", Sprite::CHECKPOINT, sign, WHITE},
        {"checkpointMarkerPuzzlePrefab", Sprite::TARGET, sign, WHITE},
        {"shopMarkerPrefab", Sprite::SHOP, sign, WHITE},
        {"antennaMarkerPrefab", Sprite::ANTENNA, 0.6f, WHITE},
        {"navigationMarkerPrefab", Sprite::NAVIGATION, 0.96f, WHITE},
        {"beltMarker1Prefab", Sprite::BELT1, 0.42f, PackRgba(255, 215, 80, 120)},
        {"beltMarker2Prefab", Sprite::BELT2, 0.42f, PackRgba(110, 215, 255, 120)},
        {"gearLeftPrefab", Sprite::GEAR_LEFT, 0.7f, WHITE},
        {"gearRightPrefab", Sprite::GEAR_RIGHT, 0.7f, WHITE},
        {"tileClickDirectionMarkerPrefab", Sprite::ARROW, 0.5f, WHITE},
    };
    for (const Art& art : markers) Build(runtime, art);

    // The trail dot pulses between the alpha its tile gives it and none.
    Marker& trail = Build(runtime, {"pawnTrailMarkerPrefab", Sprite::TRAIL, 0.9f, WHITE});
    // Child 0 is the face, the only child Build adds.
    SceneObject& face = trail.Object().Child(0);
    UiObjectTransparency& pulse = face.AddComponent<UiObjectTransparency>();
    pulse.mask = face.GetComponent<UiImage>();
    pulse.speed = 0.5f;

    Boost(runtime, "boost1Prefab", Sprite::BOOST1);
    Boost(runtime, "boost2Prefab", Sprite::BOOST2);
    Boost(runtime, "boost3Prefab", Sprite::BOOST3);
}

}  // namespace gs
