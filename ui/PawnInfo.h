#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/GraphicRaycaster.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralUiElement.h"
#include "widgets/RaycastBlockerUI.h"

namespace gs {

class Pawn;
class SceneObject;

// A robot's badge: its name, a heart per life point, a shield per shield
// point and a flag per checkpoint reached, the symbols of an anchor or a power
// amplifier it carries and one per weapon. When a refresh finds life or shield
// points lost or regained, a token per point flies out of the badge. A symbol
// can be shown over it, shrinking away (the card a robot plays, a checkpoint,
// a workshop). The same widget floats over each robot on the board and stands
// for the robot in the information drawer.
//
// Everything that scales with the robot's distance lies under
// `scalableItemsParent`, laid out for a badge of 200 x 250 canvas units whose
// bottom centre stands at the robot. The click interceptor covers the badge on
// top: it takes the badge's taps, and its alpha dims the badge (a finished
// robot's badge in the drawer). The badge is a canvas of its own, so its
// `raycaster` switches its taps off.
class PawnInfo : public CopyableComponent<PawnInfo, GeneralUiElement> {
public:
    // Seconds of a fade of the interceptor.
    static constexpr float fadeTime = 0.3f;
    // Where tokens start, and how fast they rise (canvas units per second) and grow (scale per second).
    static constexpr float tokenStartHeight = 220.0f;
    static constexpr float tokenRise = 50.0f;
    static constexpr float tokenGrowth = 0.15f;

    Handle<GeneralRichText> nameText;
    Handle<SceneObject> scalableItemsParent;
    // Places of the anchor and power-amplifier symbols, the first free first.
    std::vector<Handle<SceneObject>> equipmentParents;
    Handle<SceneObject> weaponParents;
    std::vector<Handle<CardSymbol>> checkpoint;
    std::vector<Handle<CardSymbol>> shield;
    std::vector<Handle<CardSymbol>> health;
    Handle<RaycastBlockerUI> clickInterceptor;
    // Flying tokens still alive.
    std::vector<Handle<SceneObject>> tokens;
    // The robot shown (owned by its board), and its 3D model, which a floating badge stands over.
    const Pawn* pawn = nullptr;
    Handle<SceneObject> model;
    Handle<CardSymbol> anchorSymbol;
    Handle<CardSymbol> powerAmpSymbol;
    // One symbol per weapon, in holster order.
    std::vector<Handle<CardSymbol>> weaponSymbols;
    Handle<GraphicRaycaster> raycaster;
    int lifeOnDisplay = 9;
    int shieldOnDisplay = 0;
    // The side the next token drifts to; flips with every token.
    bool damageIndicatorPosXSpeed = true;
    std::uint32_t healthColor = 0xFFFFFFFFu;
    std::uint32_t damageColor = 0xFFFFFFFFu;

    PawnInfo() = default;
    // A copy takes the template's places and symbols, not the robot or what was shown.
    PawnInfo(const PawnInfo& other);

    // Binds the badge to a robot: its name, outlines, and the colours of life held and lost.
    void Init(const Pawn& robot);
    // The tap action: runs only for a tap, when the pointer has not moved since it went down.
    void SetCallback(std::function<void()> callback);
    // The name's anchored y and font size.
    void SetNameFont(float y, int size);
    // Shows the robot's life, shield, checkpoints, devices and weapons; with
    // tokens, the points lost or regained since the last refresh fly out.
    void UpdateInfo(const Pawn& robot, bool withTokens);
    void UpdateLifeAndDamage(const Pawn& robot, bool withTokens);
    void UpdateCheckpoints(const Pawn& robot);
    void UpdateImportantEquipment(const Pawn& robot);
    void UpdateWeapons(const Pawn& robot);
    // Fades the interceptor to `alpha` over 0.3 s of game time.
    Routine WaitForFade(float alpha);
    // Shows a copy of the symbol template over the badge in `color`, five times
    // its size and shrinking to nothing over `time` seconds; ends when it has gone.
    Routine WaitForDisplaySymbol(std::string symbolTemplate, float time, std::uint32_t color);
    // The shrinking of a symbol shown over a badge.
    static Routine AnimateSymbol(Handle<CardSymbol> symbol, float time);
    // Shows the badge; hides it, destroying the tokens still flying.
    void Activate();
    void Deactivate();
    // One token flying out of the badge (a copy of `tokenTemplate` in `color`).
    Routine DamageIndicator(std::string tokenTemplate, std::uint32_t color, bool withSound);

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;

private:
    // A copy of a symbol template under `parent`, or null.
    CardSymbol* CopySymbol(std::string_view symbolTemplate, SceneObject& parent);
    // Starts a token routine while the badge is active.
    void StartToken(const char* tokenTemplate, std::uint32_t color, bool withSound);
    // Keeps `kept` shown for the device K when the robot carries one, else removes it.
    template <class K>
    void UpdateDevice(const Pawn& robot, Handle<CardSymbol>& kept, const char* symbolTemplate);
};

}  // namespace gs
