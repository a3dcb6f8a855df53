#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ClassicGameData.h"
#include "model/GameManager.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/gui/Toggle.h"
#include "platform/render/RenderTexture.h"
#include "tests/support/RenderFixture.h"
#include "tests/ui/menu/MenuFixture.h"
#include "ui/PawnCatwalk.h"
#include "ui/PlayerNotifierScreen.h"
#include "ui/menu/CourseInfoItem.h"
#include "ui/menu/MainMenuSettables.h"
#include "ui/menu/MainMenuSliderOption.h"
#include "view/ConfigurationManager.h"
#include "widgets/ColorConversion.h"
#include "widgets/GeneralButton.h"

namespace gs {
namespace {

// The menu with its showroom, a course chosen and the set-up panel shown.
class RobotPanel : public test::MenuFixture {
protected:
    void SetUpGame(int players, int people) {
        // The portraits are drawn before a launch.
        ASSERT_NE(test::HeadlessContext(), nullptr);
        Build(true);
        menu().OpenNewGamePanel_Callback();
        RunFor(0.3);
        menu().SelectBoardItem_Callback(*menu().CourseItem("Chess"));
        RunFor(0.6);
        menu().SetupBoard_Callback();
        RunFor(0.3);
        menu().playersOption->SetValue(players);
        menu().humanPlayersOption->SetValue(people);
        ASSERT_EQ(menu().humanPlayersOption->InterpretedValue(), people);
    }
    // Opens the robot panel from the set-up panel.
    void OpenRobotPanel() {
        ASSERT_TRUE(Click("SelectRobotButton"));
        RunFor(0.3);
        ASSERT_TRUE(panels().IsCurrentPanel("SelectRobotPanel"));
    }
    // Types a name into the panel's input (an empty name clears it).
    void Name(const std::string& name) { menu().playerInputName->SetText(name); }
    bool StartEnabled() { return Controls().at("StartGameButton").interactable; }
    std::string Placeholder() { return menu().playerInputPlacholderText->text; }
    std::string StartText() { return menu().startGameButton->text->GetText(); }
    uint32_t ColorOf(int index) { return menu().ToggleColors()[size_t(index)]; }
};

// The people of one, two and four-person games chosen one after another: each
// robot panel names its person, takes a colour no earlier person has and the
// showroom's robot; the launch then seats them with computer players.
TEST_F(RobotPanel, EachPersonIsSetUpInTurnAndTheLaunchSeatsThemWithTheComputerPlayers) {
    const struct {
        int people;
        std::vector<std::string> names;
        std::vector<std::string> seats;
    } games[] = {
        {1, {"Anna"}, {"Anna", "Ai1", "Ai2", "Ai3"}},
        {2, {"Anna", ""}, {"Anna", "Player2", "Ai1", "Ai2"}},
        {4, {"Anna", "Bert", "Cleo", "Dan"}, {"Anna", "Bert", "Cleo", "Dan"}},
    };
    for (const auto& game : games) {
        SCOPED_TRACE(std::to_string(game.people) + " people");
        classic = ClassicGameData();
        settings.cloudBased = true;
        SetUpGame(4, game.people);
        OpenRobotPanel();
        for (int person = 0; person < game.people; ++person) {
            SCOPED_TRACE("person " + std::to_string(person + 1));
            EXPECT_EQ(Placeholder(), game.people < 2 ? "Player" : "Player" + std::to_string(person + 1));
            EXPECT_EQ(StartText(), game.people - person < 2 ? "Start game" : "Next player");
            if (game.people >= 2) {
                ASSERT_TRUE(menu().playerNotifierScreen->isActive());
                menu().playerNotifierScreen->Close();
            }
            // The colours of the people before are taken; the first one left is chosen.
            const std::vector<Toggle*> toggles = menu().colorSelectionToggleGroup->Toggles();
            for (int taken = 0; taken < person; ++taken)
                EXPECT_FALSE(toggles[size_t(taken)]->IsInteractable());
            EXPECT_TRUE(toggles[size_t(person)]->IsOn());
            if (person == 1) {
                // The second person picks the robot on the other side of the turntable.
                menu().pawnCatwalk->RotateRight();
                RunFor(0.5);
            }
            Name(game.names[size_t(person)]);
            ASSERT_TRUE(StartEnabled());
            ASSERT_TRUE(Click("StartGameButton"));
            RunFor(0.5);
        }
        const ClassicGameData& record = *GameManager::classicGameData();
        ASSERT_TRUE(record.playerDataDict);
        std::vector<std::string> seats;
        for (const auto& [key, player] : *record.playerDataDict) seats.push_back(player.uid);
        EXPECT_EQ(seats, game.seats);
        EXPECT_EQ(record.commonGameData.boardConfigName, "Chess");
        EXPECT_EQ(record.commonGameData.numOfPlayers, 4);
        EXPECT_FALSE(settings.cloudBased);
        for (int person = 0; person < game.people; ++person) {
            const ClassicGameData::PlayerData& player =
                *record.playerDataDict->get(game.seats[size_t(person)]);
            EXPECT_EQ(player.type, Player::Type::MAIN);
            EXPECT_EQ(player.Color(), ColorOf(person));
            EXPECT_EQ(player.pawnResourceIndex, person >= 1 ? 1 : 0) << "the showroom's robot when confirmed";
            EXPECT_EQ(player.pawnSelfieIndex, person);
        }
        if (game.people < 4) {
            const ClassicGameData::PlayerData& ai = *record.playerDataDict->get("Ai1");
            EXPECT_EQ(ai.Color(), ColorOf(game.people)) << "the first colour no person took";
            EXPECT_EQ(ai.pawnSelfieIndex, game.people);
        }
        // A portrait of every player before the launch, in seat order.
        const ConfigurationManager* templates = ConfigurationManager::Instance();
        ASSERT_NE(templates, nullptr);
        for (int i = 0; i < 4; ++i) {
            const Image picture = templates->renderTextures[size_t(i)]->ReadPixels();
            ASSERT_GT(picture.width, 0) << "portrait " << i;
            const glm::u8vec4 middle = picture.Pixel(picture.width / 2, picture.height / 2);
            EXPECT_GT(int(middle.r) + middle.g + middle.b, 30) << "a robot in portrait " << i;
        }
        EXPECT_TRUE(log.Contains("MainMenu: Num of players = 4"));
        runtime.reset();
    }
}

// The check of a person's name runs on every way a name reaches the robot
// panel: typed, the placeholder of an empty input, the name stored from the
// last game, and for the second and later people.
TEST_F(RobotPanel, ANameThatIsAComputerPlayersABlankOrAnEarlierPersonsCannotBeConfirmed) {
    const struct {
        const char* stored;
        bool allowed;
    } storedNames[] = {{"Ai7", false}, {" Bo", false}, {"Bo", true}};
    for (const auto& row : storedNames) {
        SCOPED_TRACE(std::string("stored \"") + row.stored + "\"");
        MainMenuSettables stored;
        stored.mainPlayerName = row.stored;
        stored.Save();
        SetUpGame(4, 1);
        OpenRobotPanel();
        EXPECT_EQ(menu().playerInputName->Text(), row.stored);
        EXPECT_EQ(StartEnabled(), row.allowed) << menu().CurrentPlayerName();
        runtime.reset();
    }

    SetUpGame(3, 2);
    OpenRobotPanel();
    menu().playerNotifierScreen->Close();
    const struct {
        const char* typed;
        bool allowed;
    } typed[] = {{"Ai", false},  {"Ai2", false}, {" Anna", false},
                 {"Anna", true}, {"", true},     {"Player2", true}};
    for (const auto& row : typed) {
        Name(row.typed);
        EXPECT_EQ(StartEnabled(), row.allowed) << '"' << row.typed << '"';
    }
    // The first person takes the name the second one's placeholder offers.
    ASSERT_TRUE(Click("StartGameButton"));
    RunFor(0.5);
    menu().playerNotifierScreen->Close();
    ASSERT_EQ(menu().playerSelectionData().size(), 1u);
    EXPECT_EQ(Placeholder(), "Player2");
    EXPECT_EQ(menu().playerInputName->Text(), "");
    EXPECT_FALSE(StartEnabled()) << "the placeholder's name is taken";
    menu().StartGame_Callback();
    RunFor(0.3);
    EXPECT_EQ(menu().playerSelectionData().size(), 1u) << "nothing is confirmed under a taken name";
    Name("Player2");
    EXPECT_FALSE(StartEnabled());
    Name("Cleo");
    EXPECT_TRUE(StartEnabled());
    ASSERT_TRUE(Click("StartGameButton"));
    RunFor(0.5);
    ASSERT_TRUE(classic.playerDataDict);
    EXPECT_EQ(classic.playerDataDict->size(), 3u);
    EXPECT_TRUE(classic.playerDataDict->contains("Player2") && classic.playerDataDict->contains("Cleo"));

    // Going back from the robot panel forgets the people chosen.
    runtime.reset();
    SetUpGame(4, 2);
    OpenRobotPanel();
    menu().playerNotifierScreen->Close();
    ASSERT_TRUE(Click("StartGameButton"));
    RunFor(0.5);
    menu().Back_Callback();
    RunFor(0.3);
    EXPECT_TRUE(menu().playerSelectionData().empty());
    EXPECT_FALSE(menu().playerNotifierScreen->isActive());
    OpenRobotPanel();
    EXPECT_EQ(Placeholder(), "Player1");
    EXPECT_TRUE(menu().colorSelectionToggleGroup->Toggles()[0]->IsInteractable())
        << "every colour is free again";
}

}  // namespace
}  // namespace gs
