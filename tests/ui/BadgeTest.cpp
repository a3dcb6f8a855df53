#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "model/Device_Anchor.h"
#include "model/Device_Shield.h"
#include "model/Devices.h"
#include "model/GameManager.h"
#include "model/Pawn.h"
#include "model/Utility.h"
#include "model/Weapons.h"
#include "platform/core/Clock.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/UiRenderer.h"
#include "platform/input/Input.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/support/RenderFixture.h"
#include "ui/GuiTemplates.h"
#include "ui/PawnInfo.h"
#include "ui/PawnInfoCanvas.h"
#include "ui/ScreenSounds.h"
#include "view/CustomInputDevice.h"
#include "widgets/GeneralColors.h"
#include "widgets/UiSounds.h"

namespace gs {
namespace {

// A badge canvas on the manual clock with a camera over the origin and
// robots made by the tests; sounds are recorded by name.
struct Badges {
    ManualClock clock{1.0 / 60.0};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    std::vector<std::string> sounds;
    PawnInfoCanvas* canvas = nullptr;
    CameraComponent* camera = nullptr;
    std::vector<std::unique_ptr<Pawn>> robots;

    explicit Badges(glm::vec2 screen = {640.0f, 480.0f}) {
        Canvas::SetScreenSize(screen);
        ScreenSounds::Install({[this](ScreenSounds::Sound sound, float) {
                                   sounds.push_back(sound == ScreenSounds::Sound::SYMBOL_PUSH  ? "push"
                                                    : sound == ScreenSounds::Sound::SYMBOL_POP ? "pop"
                                                                                               : "other");
                               },
                               {}});
        GuiTemplates::Register(runtime);
        SceneObject& eye = runtime.CreateObject("Main Camera");
        eye.tag = CameraComponent::MAIN_TAG;
        eye.SetEulerAngles({45.0f, 0.0f, 0.0f});
        eye.SetPosition(-eye.Forward() * 8.0f);
        camera = &eye.AddComponent<CameraComponent>();
        camera->camera.fieldOfView = 40.0f;
        // The camera's target only gives it the screen's size; nothing is drawn into it.
        camera->camera.targetTexture = std::make_shared<RenderTexture>(int(screen.x), int(screen.y));
        canvas = &PawnInfoCanvas::Create(runtime);
    }
    ~Badges() {
        ScreenSounds::Uninstall();
        Canvas::SetScreenSize({0.0f, 0.0f});
    }

    // A robot with a badge, its model an empty object at `at`.
    PawnInfo& Robot(const std::string& name, glm::vec3 at = glm::vec3(0.0f)) {
        robots.push_back(std::make_unique<Pawn>(name, name, Vector(0, 0), Vector::forward()));
        Pawn& robot = *robots.back();
        robot.life = 9;
        PawnInfo& badge = *canvas->CreatePawnInfo(robot);
        SceneObject& model = runtime.CreateObject(name + " model");
        model.SetPosition(at);
        badge.model = &model;
        return badge;
    }
    Pawn& RobotOf(const PawnInfo& badge) { return *const_cast<Pawn*>(badge.pawn); }
    void RunFor(double seconds) { runtime.Run(int(seconds * 60.0 + 0.5)); }
};

std::shared_ptr<Equipment> Shield(int points) {
    auto shield = std::make_shared<Device_Shield>();
    shield->shieldPoints = points;
    return shield;
}

// The screen rectangle of an object's rectangle, as its root canvas draws it.
struct ScreenBox {
    glm::ivec2 min, max;
};
ScreenBox BoxOf(const SceneObject& object) {
    const RectTransform& rect = *object.GetComponent<RectTransform>();
    const Canvas& canvas = *const_cast<RectTransform&>(rect).RootRect().Object().GetComponent<Canvas>();
    glm::vec2 low(1e9f), high(-1e9f);
    for (const glm::vec2& corner : rect.RootCorners()) {
        const glm::vec2 screen = glm::vec2(canvas.RootToScreen() * glm::vec4(corner, 0.0f, 1.0f));
        low = glm::min(low, screen);
        high = glm::max(high, screen);
    }
    return {glm::ivec2(glm::floor(low)), glm::ivec2(glm::ceil(high))};
}

// Pixels of the box within `tolerance` of a packed colour.
int CountColor(const Image& image, const ScreenBox& box, std::uint32_t color, float tolerance = 40.0f) {
    const glm::vec3 target(PackedChannel(color, 0), PackedChannel(color, 1), PackedChannel(color, 2));
    int count = 0;
    for (int y = box.min.y; y < box.max.y; ++y)
        for (int x = box.min.x; x < box.max.x; ++x)
            if (glm::distance(glm::vec3(glm::vec4(image.Pixel(x, y))), target) < tolerance) ++count;
    return count;
}

class BadgeRender : public test::RenderFixture {};

// Drawn, a badge shows what its robot holds: a green heart per life point
// and a yellow one per point lost, a shield per shield point, a flag per
// checkpoint reached and a symbol per weapon, under the robot's name.
TEST_F(BadgeRender, ShowsTheRobotsLifeShieldCheckpointsAndWeapons) {
    Context()->SetSize(400, 300);
    Badges f({400.0f, 300.0f});
    PawnInfo& badge = f.Robot("Kilroy");
    Pawn& robot = f.RobotOf(badge);
    robot.life = 6;
    robot.holster.Add(Shield(2));
    robot.holster.Add(std::make_shared<Weapon_Laser>());
    robot.holster.Add(std::make_shared<Weapon_TwinLaser>());
    robot.SetCptVisited(0);
    robot.SetCptVisited(0);
    badge.UpdateInfo(robot, false);
    f.runtime.Step();
    // Drawn large in the middle of the picture instead of over a robot.
    badge.SetPosition(200.0f, 10.0f);
    badge.scalableItemsParent->SetLocalScale(glm::vec3(1.1f));

    Renderer renderer;
    Camera clear;
    clear.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    renderer.Render(clear, RenderList{});
    UiRenderer ui;
    ui.DrawScreenCanvases(f.runtime, renderer);
    ASSERT_TRUE(GraphicsContext::CheckErrors("badge"));
    const Image image = ScreenCapture::ReadScreen();

    EXPECT_EQ(badge.nameText->GetText(), "Kilroy");
    for (size_t i = 0; i < badge.health.size(); ++i) {
        const ScreenBox box = BoxOf(badge.health[i]->Object());
        const int green = CountColor(image, box, GeneralColors::green);
        const int yellow = CountColor(image, box, GeneralColors::yellow);
        if (i < 6) {
            EXPECT_GT(green, 8) << "heart " << i;
            EXPECT_EQ(yellow, 0) << "heart " << i;
        } else {
            EXPECT_GT(yellow, 8) << "heart " << i;
            EXPECT_EQ(green, 0) << "heart " << i;
        }
    }
    for (size_t i = 0; i < badge.shield.size(); ++i) {
        const int blue = CountColor(image, BoxOf(badge.shield[i]->Object()), GeneralColors::shieldBlue);
        if (i < 2)
            EXPECT_GT(blue, 5) << "shield " << i;
        else
            EXPECT_EQ(blue, 0) << "shield " << i;
    }
    for (size_t i = 0; i < badge.checkpoint.size(); ++i) {
        const int red = CountColor(image, BoxOf(badge.checkpoint[i]->Object()), GeneralColors::red);
        if (i < 2)
            EXPECT_GT(red, 5) << "flag " << i;
        else
            EXPECT_EQ(red, 0) << "flag " << i;
    }
    ASSERT_EQ(badge.weaponSymbols.size(), 2u);
    for (const Handle<CardSymbol>& weapon : badge.weaponSymbols)
        EXPECT_GT(CountColor(image, BoxOf(weapon->Object()), GeneralColors::superWhite, 20.0f), 5);
}

// Life lost or regained and shield points lost fly out as tokens: one per
// point, alternating sides, with a push and a pop each; a repair of one point
// sounds, a repair of two is silent. They are gone within a second and a bit.
TEST(Badge, TokensFlyOutPerPointLostOrRegained) {
    Badges f;
    Utility::SeedSharedGenerators(7, 7);
    PawnInfo& badge = f.Robot("Kilroy");
    Pawn& robot = f.RobotOf(badge);
    robot.holster.Add(Shield(3));
    badge.UpdateInfo(robot, false);
    EXPECT_TRUE(badge.tokens.empty()) << "a refresh without tokens lets none fly";

    robot.life = 6;
    badge.UpdateInfo(robot, true);
    f.RunFor(0.25);
    ASSERT_EQ(badge.tokens.size(), 3u);
    std::vector<float> sides;
    for (const Handle<SceneObject>& token : badge.tokens) {
        EXPECT_EQ(token->GetComponent<CardSymbol>()->defaultColor, badge.damageColor);
        sides.push_back(token->GetComponent<RectTransform>()->anchoredPosition.x);
    }
    f.RunFor(0.3);
    for (size_t i = 0; i < badge.tokens.size(); ++i)
        sides[i] = badge.tokens[i]->GetComponent<RectTransform>()->anchoredPosition.x - sides[i];
    EXPECT_TRUE((sides[0] > 0) != (sides[1] > 0) && (sides[1] > 0) != (sides[2] > 0)) << "alternate sides";
    f.RunFor(1.0);
    EXPECT_TRUE(badge.tokens.empty());
    EXPECT_EQ(std::count(f.sounds.begin(), f.sounds.end(), "push"), 3);
    EXPECT_EQ(std::count(f.sounds.begin(), f.sounds.end(), "pop"), 3);
    for (size_t i = 0; i < badge.health.size(); ++i)
        EXPECT_EQ(badge.health[i]->defaultColor, i < 6 ? badge.healthColor : badge.damageColor);

    struct Case {
        int lifeBefore, lifeAfter, shieldAfter;
        size_t tokens;
        long sounds;
    };
    for (const Case c : {Case{6, 7, 3, 1, 2}, Case{7, 9, 3, 2, 0}, Case{9, 9, 1, 2, 4}}) {
        f.sounds.clear();
        robot.life = c.lifeAfter;
        robot.holster.Clear();
        robot.holster.Add(Shield(c.shieldAfter));
        badge.UpdateInfo(robot, true);
        f.RunFor(0.25);
        EXPECT_EQ(badge.tokens.size(), c.tokens) << c.lifeBefore << " -> " << c.lifeAfter;
        f.RunFor(1.2);
        EXPECT_EQ(long(f.sounds.size()), c.sounds) << c.lifeBefore << " -> " << c.lifeAfter;
    }
    for (size_t i = 0; i < badge.shield.size(); ++i) EXPECT_EQ(badge.shield[i]->Object().ActiveSelf(), i < 1);

    // Hidden, a badge drops its tokens and makes none.
    robot.life = 5;
    badge.UpdateInfo(robot, true);
    f.RunFor(0.25);
    badge.Deactivate();
    f.runtime.Step();
    EXPECT_TRUE(badge.tokens.empty());
    robot.life = 4;
    badge.UpdateInfo(robot, true);
    f.RunFor(0.3);
    EXPECT_TRUE(badge.tokens.empty());
}

// Weapon symbols follow the holster: dropping the second of two weapons
// removes its symbol and keeps the first one; a power amplifier that comes
// while an anchor is shown takes the second device place.
TEST(Badge, DeviceAndWeaponSymbolsFollowTheHolster) {
    Badges f;
    PawnInfo& badge = f.Robot("Kilroy");
    Pawn& robot = f.RobotOf(badge);
    robot.holster.Add(std::make_shared<Weapon_Laser>());
    robot.holster.Add(std::make_shared<Weapon_TwinLaser>());
    robot.holster.Add(std::make_shared<Device_Anchor>());
    badge.UpdateInfo(robot, false);
    ASSERT_EQ(badge.weaponSymbols.size(), 2u);
    CardSymbol* first = badge.weaponSymbols[0].Get();
    EXPECT_EQ(badge.anchorSymbol->Object().Parent(), badge.equipmentParents[0].Get());

    robot.holster.Remove(&robot.holster[1]);
    robot.holster.Add(std::make_shared<Device_PowerAmp>());
    badge.UpdateInfo(robot, false);
    f.runtime.Step();
    ASSERT_EQ(badge.weaponSymbols.size(), 1u);
    EXPECT_EQ(badge.weaponSymbols[0].Get(), first) << "the first weapon's symbol stays";
    EXPECT_EQ(badge.weaponParents->ChildCount(), 1);
    ASSERT_TRUE(badge.powerAmpSymbol);
    EXPECT_EQ(badge.powerAmpSymbol->Object().Parent(), badge.equipmentParents[1].Get());

    robot.holster.Clear();
    badge.UpdateInfo(robot, false);
    f.runtime.Step();
    EXPECT_FALSE(badge.anchorSymbol);
    EXPECT_FALSE(badge.powerAmpSymbol);
    EXPECT_TRUE(badge.weaponSymbols.empty());
}

// Each badge stands at its robot's screen point, scaled to its distance: a
// robot twice as far from the camera gets about half the scale, and its badge
// is drawn under the nearer one's.
TEST(Badge, BadgesStandOverTheirRobotsNearerOnTop) {
    Badges f;
    const glm::vec3 view = f.camera->Object().Forward();
    const glm::vec3 eye = f.camera->Object().Position();
    PawnInfo& near = f.Robot("Near", eye + view * 6.0f + glm::vec3(-0.5f, 0, 0));
    PawnInfo& far = f.Robot("Far", eye + view * 12.0f + glm::vec3(0.5f, 0, 0));
    f.runtime.Step();

    EXPECT_GT(near.Object().SiblingIndex(), far.Object().SiblingIndex());
    const float nearScale = near.scalableItemsParent->LocalScale().x;
    const float farScale = far.scalableItemsParent->LocalScale().x;
    EXPECT_NEAR(farScale / nearScale, 0.5f, 0.08f);
    EXPECT_NEAR(near.GetWidth(), 200.0f * nearScale, 0.01f);
    EXPECT_NEAR(near.GetHeight(), 250.0f * nearScale, 0.01f);

    const glm::vec3 anchor =
        near.model->Position() + f.canvas->pawnGraphicsOffsetFactor * glm::vec3(view.x, 0, view.z);
    const glm::vec3 screen = f.camera->WorldToScreenPoint(anchor);
    EXPECT_NEAR(near.GetPosition().x, screen.x, 0.01f);
    EXPECT_NEAR(near.GetPosition().y, screen.y, 0.01f);

    // Moving the far robot closer than the near one swaps their order.
    far.model->SetPosition(eye + view * 4.0f);
    f.runtime.Step();
    EXPECT_GT(far.Object().SiblingIndex(), near.Object().SiblingIndex());

    f.canvas->DestroyAllObjects();
    EXPECT_TRUE(f.canvas->pawnInfoList.empty());
    EXPECT_EQ(f.canvas->Object().ChildCount(), 0);
}

// A symbol shown over a badge starts five times its size, shrinks and is gone
// after its time; a fade brings the interceptor to its alpha in 0.3 s.
class Waiter : public Component {
public:
    bool ended = false;
    void Show(PawnInfo& badge, float time) { StartRoutine(Run(badge, time)); }
    void Fade(PawnInfo& badge, float alpha) { StartRoutine(RunFade(badge, alpha)); }

private:
    Routine Run(PawnInfo& badge, float time) {
        Routine shown = badge.WaitForDisplaySymbol("InfoFlag", time, GeneralColors::red);
        co_await std::move(shown);
        ended = true;
    }
    Routine RunFade(PawnInfo& badge, float alpha) {
        Routine fade = badge.WaitForFade(alpha);
        co_await std::move(fade);
        ended = true;
    }
};

TEST(Badge, ShownSymbolsShrinkAwayAndFadesEndAtTheirAlpha) {
    Badges f;
    PawnInfo& badge = f.Robot("Kilroy");
    Waiter& waiter = f.canvas->Object().AddComponent<Waiter>();
    const int children = badge.Object().ChildCount();
    waiter.Show(badge, 1.0f);
    ASSERT_EQ(badge.Object().ChildCount(), children + 1);
    SceneObject& symbol = badge.Object().Child(children);
    EXPECT_FLOAT_EQ(symbol.LocalScale().x, 5.0f);
    f.RunFor(0.5);
    EXPECT_NEAR(symbol.LocalScale().x, 2.5f, 0.2f);
    EXPECT_FALSE(waiter.ended);
    f.RunFor(0.55);
    EXPECT_TRUE(waiter.ended);
    EXPECT_EQ(badge.Object().ChildCount(), children);

    waiter.ended = false;
    waiter.Fade(badge, 0.7f);
    f.RunFor(0.15);
    EXPECT_NEAR(badge.clickInterceptor->GetAlpha(), 0.35f, 0.05f);
    f.RunFor(0.2);
    EXPECT_TRUE(waiter.ended);
    EXPECT_FLOAT_EQ(badge.clickInterceptor->GetAlpha(), 0.7f);
}

// A tap on a floating badge runs its action with the click sound; a drag of
// the camera across it does not, and the pointer over a badge does not count
// as over the interface, so the camera may take the drag.
TEST(Badge, OnlyATapOnABadgeOpensItsRobot) {
    constexpr int W = 640, H = 480;
    Input input;
    input.SetScreenSize({W, H}, {W, H});
    Badges f({float(W), float(H)});
    std::vector<SDL_Event> queued;
    f.runtime.inputHook = [&] {
        input.BeginFrame(f.clock.RealTime());
        for (const SDL_Event& event : queued) input.HandleEvent(event);
        queued.clear();
    };
    f.runtime.CreateObject("Pointer").AddComponent<CustomInputDevice>();
    EventSystem& events = f.runtime.CreateObject("EventSystem").AddComponent<EventSystem>();
    events.inputSource = [&] { return input.UiFrame(); };
    int clicks = 0;
    UiSounds::Install({[&clicks] { ++clicks; }, {}, {}, {}, {}});
    std::vector<std::string> opened;
    f.canvas->onTap = [&opened](const Pawn& pawn) { opened.push_back(pawn.name); };
    PawnInfo& badge = f.Robot("Kilroy");
    f.runtime.Step();

    const glm::vec2 at = badge.GetPosition() + glm::vec2(0.0f, badge.GetHeight() * 0.5f);
    auto frame = [&](std::initializer_list<SDL_Event> list) {
        queued.insert(queued.end(), list.begin(), list.end());
        f.runtime.Step();
    };
    auto mouse = [](glm::vec2 p, std::optional<bool> down) {
        return down ? Input::MakeMouseButton(Input::MouseButton::LEFT, *down, p.x, float(H) - p.y)
                    : Input::MakeMouseMotion(p.x, float(H) - p.y);
    };
    frame({mouse(at, std::nullopt), mouse(at, true)});
    EXPECT_FALSE(CustomInputDevice::PointerOverUi()) << "a badge is no interface for the camera";
    frame({mouse(at, false)});
    EXPECT_EQ(opened, std::vector<std::string>{"Kilroy"});
    EXPECT_EQ(clicks, 1);

    frame({mouse(at + glm::vec2(-25, 0), std::nullopt), mouse(at + glm::vec2(-25, 0), true)});
    for (int i = 1; i <= 4; ++i) frame({mouse(at + glm::vec2(-25.0f + 12.5f * float(i), 0), std::nullopt)});
    frame({mouse(at + glm::vec2(25, 0), false)});
    EXPECT_EQ(opened.size(), 1u) << "a drag across the badge is no tap";

    f.canvas->SetActiveRaycaster(false);
    frame({mouse(at, true)});
    frame({mouse(at, false)});
    EXPECT_EQ(opened.size(), 1u) << "badges switched off take no taps";
    UiSounds::Uninstall();
}

}  // namespace
}  // namespace gs
