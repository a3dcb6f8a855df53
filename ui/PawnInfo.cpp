/*
 * Keeps a robot's badge in step with the robot and plays its short effects. UpdateInfo compares
 * the robot with what the badge last showed: life and shield against stored numbers, devices and
 * weapons against the symbols kept in handles, so what has not changed stays in place. Changed
 * points can start DamageIndicator routines. Those routines, the fades and the shown symbols run
 * over several frames and test their handles after each frame, because the objects may have gone
 * meanwhile. Init comes before the first refresh, as it sets the heart colours.
 */
#include "ui/PawnInfo.h"

#include <algorithm>

#include "model/Device_Anchor.h"
#include "model/Devices.h"
#include "model/Equipment.h"
#include "model/Pawn.h"
#include "model/Utility.h"
#include "model/UtilityMotion.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/ScreenSounds.h"
#include "widgets/GeneralColors.h"

namespace gs {

namespace {

// The size tokens start at: a symbol box of 100 canvas units becomes about a heart of the badge.
constexpr float tokenScale = 0.3f;
// The size at which a shown symbol starts, shrinking to nothing.
constexpr float shownSymbolScale = 5.0f;
// The spacing of the weapon symbols, upwards.
constexpr float weaponSpacing = 45.0f;

void SetAnchored(SceneObject& object, glm::vec2 position) {
    if (RectTransform* rect = object.GetComponent<RectTransform>()) rect->anchoredPosition = position;
}

// A destroyed object can remain a child while its removal is pending. It is not counted, or a
// place just emptied would look taken.
int LiveChildren(const SceneObject& parent) {
    int count = 0;
    for (int i = 0; i < parent.ChildCount(); ++i)
        if (!parent.Child(i).IsDestroyPending()) ++count;
    return count;
}

}  // namespace

// What was shown starts from the defaults, life 9 and shield 0; raycaster is found again in Awake.
PawnInfo::PawnInfo(const PawnInfo& other)
    : CopyableComponent<PawnInfo, GeneralUiElement>(other),
      nameText(other.nameText),
      scalableItemsParent(other.scalableItemsParent),
      equipmentParents(other.equipmentParents),
      weaponParents(other.weaponParents),
      checkpoint(other.checkpoint),
      shield(other.shield),
      health(other.health),
      clickInterceptor(other.clickInterceptor),
      healthColor(other.healthColor),
      damageColor(other.damageColor) {}

void PawnInfo::RemapReferences(const CloneMap& map) {
    GeneralUiElement::RemapReferences(map);
    map.Remap(nameText);
    map.Remap(scalableItemsParent);
    for (Handle<SceneObject>& place : equipmentParents) map.Remap(place);
    map.Remap(weaponParents);
    for (auto* list : {&checkpoint, &shield, &health})
        for (Handle<CardSymbol>& symbol : *list) map.Remap(symbol);
    map.Remap(clickInterceptor);
}

void PawnInfo::Awake() {
    GeneralUiElement::Awake();
    // Whatever the template holds in these places goes, since UpdateDevice takes a place with a
    // live child as occupied.
    for (const Handle<SceneObject>& place : equipmentParents)
        if (SceneObject* object = place.Get()) Utility::DeleteChildren(*object);
    if (SceneObject* weapons = weaponParents.Get()) Utility::DeleteChildren(*weapons);
    raycaster = Object().GetComponent<GraphicRaycaster>();
}

void PawnInfo::Init(const Pawn& robot) {
    // Only the address is kept, so the robot must outlive the badge's use of it.
    pawn = &robot;
    Object().SetName(robot.name);
    if (GeneralRichText* name = nameText.Get()) {
        name->SetText(robot.name);
        name->EnableFatOutline(true);
    }
    for (const Handle<CardSymbol>& symbol : health)
        if (symbol) symbol->EnableOutline(true);
    for (const Handle<CardSymbol>& symbol : checkpoint)
        if (symbol) {
            symbol->EnableOutline(true);
            symbol->SetColor(GeneralColors::red);
        }
    healthColor = GeneralColors::green;
    damageColor = GeneralColors::yellow;
}

void PawnInfo::SetCallback(std::function<void()> callback) {
    RaycastBlockerUI* interceptor = clickInterceptor.Get();
    if (!interceptor) return;
    interceptor->ResetCallbacks();
    interceptor->SetPointerTimedClickCallback(std::move(callback));
}

void PawnInfo::SetNameFont(float y, int size) {
    GeneralRichText* name = nameText.Get();
    if (!name) return;
    SetAnchored(name->Object(), {0.0f, y});
    name->SetTextFontSize(size);
}

void PawnInfo::UpdateInfo(const Pawn& robot, bool withTokens) {
    UpdateLifeAndDamage(robot, withTokens);
    UpdateCheckpoints(robot);
    UpdateImportantEquipment(robot);
    UpdateWeapons(robot);
}

void PawnInfo::StartToken(const char* tokenTemplate, std::uint32_t color, bool withSound) {
    if (IsActiveAndEnabled()) StartRoutine(DamageIndicator(tokenTemplate, color, withSound));
}

void PawnInfo::UpdateLifeAndDamage(const Pawn& robot, bool withTokens) {
    const int oldLife = lifeOnDisplay;
    const int newLife = robot.life;
    // The stored numbers move on even without tokens, so a later refresh with tokens does not
    // replay old changes.
    lifeOnDisplay = newLife;
    const int oldShield = shieldOnDisplay;
    const int newShield = robot.holster.TakeShieldPoints();
    shieldOnDisplay = newShield;

    if (withTokens && Object().ActiveInHierarchy()) {
        // One token per point: life 9 to 7 starts two in damageColor. A single point regained
        // plays a sound, while 7 to 9 sends two silent ones. Shield points send tokens only when
        // lost.
        for (int i = newLife; i < oldLife; ++i) StartToken("InfoHealth", damageColor, true);
        for (int i = oldLife; i < newLife; ++i) StartToken("InfoHealth", healthColor, newLife - oldLife == 1);
        for (int i = newShield; i < oldShield; ++i)
            StartToken("ShieldPrefab", GeneralColors::shieldBlue, true);
    }
    // No heart is hidden: with life 7 the first seven take healthColor and the others damageColor.
    // Shields beyond the count are switched off instead.
    for (size_t i = 0; i < health.size(); ++i)
        if (CardSymbol* symbol = health[i].Get())
            symbol->SetColor(int(i) < robot.life ? healthColor : damageColor);
    for (size_t i = 0; i < shield.size(); ++i)
        if (CardSymbol* symbol = shield[i].Get()) symbol->Object().SetActive(int(i) < shieldOnDisplay);
}

void PawnInfo::UpdateCheckpoints(const Pawn& robot) {
    // With NextCptIndex at 2, flags 0 and 1 show.
    for (size_t i = 0; i < checkpoint.size(); ++i)
        if (CardSymbol* symbol = checkpoint[i].Get())
            symbol->Object().SetActive(int(i) < robot.NextCptIndex());
}

CardSymbol* PawnInfo::CopySymbol(std::string_view symbolTemplate, SceneObject& parent) {
    // The template and its symbol are checked before copying, so an unknown name leaves nothing
    // behind but a log line. Callers must handle the null.
    const SceneObject* original = Runtime().FindTemplate(symbolTemplate);
    const CardSymbol* shape = original ? original->GetComponent<CardSymbol>() : nullptr;
    if (!shape) {
        Log::Warning("PawnInfo: no symbol " + std::string(symbolTemplate));
        return nullptr;
    }
    return Runtime().Instantiate(*shape, &parent);
}

// `kept` holds the symbol between refreshes, so a device already shown is left alone. With no free
// place, or no template, it stays empty and the next refresh tries again.
template <class K>
void PawnInfo::UpdateDevice(const Pawn& robot, Handle<CardSymbol>& kept, const char* symbolTemplate) {
    const bool has = robot.holster.Has<K>();
    if (has && !kept) {
        for (const Handle<SceneObject>& place : equipmentParents) {
            SceneObject* free = place.Get();
            if (!free || LiveChildren(*free) > 0) continue;
            if (CardSymbol* symbol = CopySymbol(symbolTemplate, *free)) {
                symbol->SetSizeXSmall();
                symbol->SetColor(GeneralColors::superWhite);
                symbol->EnableOutline(true);
                kept = symbol;
            }
            break;
        }
    } else if (!has && kept) {
        Runtime().Destroy(kept->Object());
        kept.Reset();
    }
}

void PawnInfo::UpdateImportantEquipment(const Pawn& robot) {
    // The anchor goes first, so when it is lost in the same refresh that brings a power amplifier,
    // its place already counts as free.
    UpdateDevice<Device_Anchor>(robot, anchorSymbol, "AnchorPrefab");
    UpdateDevice<Device_PowerAmp>(robot, powerAmpSymbol, "PowerAmpPrefab");
}

void PawnInfo::UpdateWeapons(const Pawn& robot) {
    SceneObject* parent = weaponParents.Get();
    if (!parent) return;
    const std::vector<const Weapon*> weapons = robot.holster.GetAll<Weapon>();
    for (size_t k = 0; k < weapons.size(); ++k) {
        const Weapon& weapon = *weapons[k];
        // A symbol is kept when its object bears the weapon's name at the same place in the order.
        // Going from A, B, C to B, C gives both places new symbols and removes the third.
        if (k < weaponSymbols.size())
            if (CardSymbol* shown = weaponSymbols[k].Get(); shown && shown->Object().Name() == weapon.name)
                continue;
        CardSymbol* symbol = CopySymbol(weapon.GetCardSymbol(), *parent);
        if (!symbol) continue;
        symbol->Object().SetName(weapon.name);
        SetAnchored(symbol->Object(), {0.0f, weaponSpacing * float(k)});
        symbol->SetColor(GeneralColors::superWhite);
        symbol->EnableOutline(true);
        symbol->SetSizeXSmall();
        if (k < weaponSymbols.size()) {
            if (CardSymbol* old = weaponSymbols[k].Get()) Runtime().Destroy(old->Object());
            weaponSymbols[k] = symbol;
        } else
            weaponSymbols.emplace_back(symbol);
    }
    while (weaponSymbols.size() > weapons.size()) {
        if (CardSymbol* old = weaponSymbols.back().Get()) Runtime().Destroy(old->Object());
        weaponSymbols.pop_back();
    }
}

// The template's name is taken by value because the routine outlives the call that started it.
Routine PawnInfo::DamageIndicator(std::string tokenTemplate, std::uint32_t color, bool withSound) {
    // Tokens alternate between drifting right, at 8 to 20 units a second, and left, at -20 to -8.
    const float speed =
        damageIndicatorPosXSpeed ? float(Utility::Random(8, 20)) : float(Utility::Random(-20, -8));
    damageIndicatorPosXSpeed = !damageIndicatorPosXSpeed;
    float height = tokenStartHeight;
    float x = float(Utility::Random(-50, 50));
    const float lifetime = Utility::Random(0.5f, 1.0f);
    // A random delay of up to 0.2 seconds keeps tokens started together from leaving as one.
    co_await WaitSeconds(Utility::Random(0.0f, 0.2f));

    SceneObject* parent = scalableItemsParent ? scalableItemsParent.Get() : &Object();
    CardSymbol* token = CopySymbol(tokenTemplate, *parent);
    if (!token) co_return;
    token->SetColor(color);
    token->EnableOutline(true);
    token->SetSizeCustom(tokenScale);
    SetAnchored(token->Object(), {x, height});
    const Handle<SceneObject> object(token->Object());
    tokens.push_back(object);
    if (withSound) ScreenSounds::Play(ScreenSounds::Sound::SYMBOL_PUSH, 0.5f);

    float age = 0.0f;
    bool first = true;
    while (true) {
        co_await NextFrame();
        if (!object) co_return;
        const float dt = Clock::Current().DeltaTime();
        // The first frame moves the token but does not count towards its age.
        if (!first) age += dt;
        first = false;
        if (age > lifetime) {
            if (withSound) ScreenSounds::Play(ScreenSounds::Sound::SYMBOL_POP, 0.5f);
            // The token leaves the list before it is destroyed, so the list holds only tokens
            // still flying.
            std::erase(tokens, object);
            Runtime().Destroy(*object.Get());
            co_return;
        }
        height += tokenRise * dt;
        x += speed * dt;
        SetAnchored(*object.Get(), {x, height});
        object->SetLocalScale(object->LocalScale() + glm::vec3(tokenGrowth * dt));
    }
}

Routine PawnInfo::WaitForFade(float alpha) {
    const Handle<RaycastBlockerUI> interceptor = clickInterceptor;
    if (!interceptor) co_return;
    // From alpha 0 to 0.6 the rate is 2 per second. Frame steps seldom add up to exactly the
    // change, so the last line sets the target itself.
    const float rate = (alpha - interceptor->GetAlpha()) / fadeTime;
    const double start = Clock::Current().Time();
    while (Clock::Current().Time() - start < fadeTime) {
        co_await NextFrame();
        if (!interceptor) co_return;
        interceptor->MoveAlpha(rate * Clock::Current().DeltaTime());
    }
    interceptor->SetAlpha(alpha);
}

Routine PawnInfo::WaitForDisplaySymbol(std::string symbolTemplate, float time, std::uint32_t color) {
    CardSymbol* symbol = CopySymbol(symbolTemplate, Object());
    if (!symbol) co_return;
    symbol->SetColor(color);
    Routine shrink = AnimateSymbol(Handle<CardSymbol>(symbol), time);
    co_await std::move(shrink);
}

Routine PawnInfo::AnimateSymbol(Handle<CardSymbol> symbol, float time) {
    if (!symbol) co_return;
    symbol->EnableThinOutline(true);
    symbol->SetSizeCustom(shownSymbolScale);
    // For 2 seconds the rate is 2.5 per second, so half way through the scale is 2.5. A time of 0
    // or less gives rate 0, and the symbol goes on the next frame.
    const float rate = time > 0.0f ? shownSymbolScale / time : 0.0f;
    const double start = Clock::Current().Time();
    while (true) {
        co_await NextFrame();
        if (!symbol) co_return;
        if (Clock::Current().Time() - start >= time) {
            symbol->Runtime().Destroy(symbol->Object());
            co_return;
        }
        // The scale is read back from the object each frame, and a long frame cannot take it below
        // zero.
        const float scale =
            std::max(0.0f, symbol->Object().LocalScale().x - rate * Clock::Current().DeltaTime());
        symbol->SetSizeCustom(scale);
    }
}

void PawnInfo::Activate() {
    Object().SetActive(true);
}

void PawnInfo::Deactivate() {
    // Tokens are destroyed before the badge is hidden, so none is left over when it is shown
    // again. Empty handles are skipped.
    for (const Handle<SceneObject>& token : tokens)
        if (SceneObject* object = token.Get()) Runtime().Destroy(*object);
    tokens.clear();
    Object().SetActive(false);
}

}  // namespace gs
