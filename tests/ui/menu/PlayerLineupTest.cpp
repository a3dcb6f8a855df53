/*
 * Checks the rules that turn the people chosen in the menu into the player table of a classic
 * game, with no menu or scene running. A selection holds a pawn model index, a name and a colour.
 * ClassicLaunch combines the selections with a layout and the options, and NewClassicRecord()
 * gives the record that the tests read. The table is walked in its own order, so the seat order is
 * checked along with the contents.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layouts/Layouts.h"
#include "model/BoardConfig.h"
#include "model/ClassicGameData.h"
#include "model/Equipment.h"
#include "model/Utility.h"
#include "ui/menu/PlayerLineup.h"

namespace gs {
namespace {

using Selection = PlayerLineup::PlayerSelectionData;

TEST(PlayerNames, APersonIsConfirmedOnlyUnderANameNoComputerPlayerOrEarlierPersonHas) {
    // Names are compared exactly: "Anna" is taken while "anna" is free, and "Player2" is taken
    // while "Player3" is free.
    const std::vector<Selection> chosen = {{0, "Anna", 1u}, {1, "Player2", 2u}};
    // The rows for computer names show that the first two letters decide: "Aino" is refused just
    // like "Ai1". Blanks in front are refused too, be it a space, a tab or the two-byte UTF-8
    // no-break space.
    const struct {
        // The no-break space row is written as two adjacent literals because B is a hexadecimal
        // digit: in one literal the escape \xA0 would run on into "Bert".
        const char* name;
        bool allowed;
    } table[] = {
        {"Bert", true},
        {"Player", true},
        {"anna", true},
        {"Ai", false},
        {"Ai1", false},
        {"Aino", false},
        {" Bert", false},
        {"\tBert", false},
        {"\xC2\xA0"
         "Bert",
         false},
        {"", false},
        {"Anna", false},
        {"Player2", false},
        {"Player3", true},
    };
    for (const auto& row : table)
        EXPECT_EQ(PlayerLineup::NameAllowed(row.name, chosen), row.allowed) << '"' << row.name << '"';
    EXPECT_TRUE(PlayerLineup::NameAllowed("Anna", {})) << "nobody chosen yet";
}

// The player table a classic launch hands to the game for one, two and four
// people: people first under their names (also their uids) with portraits 0,
// 1, ...; then computer players "Ai1", ... on the portraits after them, all in
// the first colour no person took and on one model no person drives; one
// laser each.
TEST(ClassicLineup, PeopleThenComputerPlayersWithTheirNamesPortraitsColoursAndOneLaser) {
    RegisterLayouts();
    const std::unique_ptr<BoardConfig> chess = CreateLayout("Chess");
    ASSERT_TRUE(chess);
    // The second row below asks for six players, and a course with room for fewer would cut that
    // number.
    ASSERT_GE(chess->MaxPlayers(), 6);
    const std::vector<uint32_t> colors = {10u, 20u, 30u, 40u, 50u, 60u, 70u, 80u};
    // The people use models 0 and 1 only. With a modelCount of 3 at least one model is therefore
    // left for the computer players in every row that has any.
    const std::vector<Selection> people = {
        {0, "Anna", 10u}, {1, "Bert", 30u}, {0, "Cleo", 20u}, {1, "Dan", 50u}};

    // In the second row Anna and Bert hold 10 and 30, so 20 is the first colour left and all four
    // computer players get it. In the third row people fill every seat and no computer player is
    // added.
    const struct {
        size_t humans;
        int players;
        std::vector<std::string> names;
        std::vector<uint32_t> colors;
    } table[] = {
        {1, 4, {"Anna", "Ai1", "Ai2", "Ai3"}, {10u, 20u, 20u, 20u}},
        {2, 6, {"Anna", "Bert", "Ai1", "Ai2", "Ai3", "Ai4"}, {10u, 30u, 20u, 20u, 20u, 20u}},
        {4, 4, {"Anna", "Bert", "Cleo", "Dan"}, {10u, 30u, 20u, 50u}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::to_string(row.humans) + " people");
        PlayerLineup::Options options;
        options.players = row.players;
        options.timeValue = 30;
        options.aiLevel = 1;
        options.toggleColors = colors;
        options.modelCount = 3;
        const std::vector<Selection> humans(people.begin(), people.begin() + long(row.humans));
        const ClassicGameData record =
            PlayerLineup::ClassicLaunch(*chess, humans, options).NewClassicRecord();

        ASSERT_TRUE(record.playerDataDict);
        std::vector<std::string> names;
        std::vector<uint32_t> colours;
        // Stays at -1 until the first computer player is met; that player's model then becomes the
        // one the others are compared with.
        int aiModel = -1;
        int portrait = 0;
        for (const auto& [key, player] : *record.playerDataDict) {
            names.push_back(player.name);
            colours.push_back(player.Color());
            EXPECT_EQ(key, player.name);
            EXPECT_EQ(player.uid, player.name);
            // The increment happens inside this check, so from here on portrait is the number of
            // players seen, this one included. With one person, Anna gives 1 <= 1 and counts as
            // human, Ai1 gives 2 <= 1 and does not; the person's own index is portrait - 1.
            EXPECT_EQ(player.pawnSelfieIndex, portrait++);
            ASSERT_EQ(player.equipment.size(), 1u);
            EXPECT_EQ(Equipment::ClassNameOf(*player.equipment[0]), "Weapon_Laser");
            const bool human = portrait <= int(row.humans);
            EXPECT_EQ(player.type, human ? Player::Type::MAIN : Player::Type::AI);
            if (human) {
                EXPECT_EQ(player.pawnResourceIndex, humans[size_t(portrait - 1)].pawnIndex);
            } else {
                if (aiModel < 0) aiModel = player.pawnResourceIndex;
                EXPECT_EQ(player.pawnResourceIndex, aiModel) << "one model for every computer player";
                for (const Selection& person : humans)
                    EXPECT_NE(aiModel, person.pawnIndex) << "a model no person drives";
            }
        }
        EXPECT_EQ(names, row.names);
        EXPECT_EQ(colours, row.colors);
        EXPECT_EQ(record.commonGameData.numOfPlayers, row.players);
        EXPECT_EQ(record.commonGameData.playManagerName, "Classic");
        EXPECT_EQ(record.commonGameData.boardConfigName, "Chess");
        EXPECT_TRUE(record.commonGameData.usePlayerTimer);
        // The single timeValue of 30 sets both the instruction time and the action time.
        EXPECT_EQ(record.commonGameData.playerInstructionTime, 30);
        EXPECT_EQ(record.commonGameData.playerActionTime, 30);
        EXPECT_EQ(record.aiLevel, 1);
        EXPECT_EQ(record.round, 1);
        EXPECT_EQ(record.difficulty, 1);
    }
}

// A small layout with four start tiles.
class FourStarts : public BoardConfig {
public:
    // Two rows of four tiles. The vertical walls need one more entry per row (5) and the
    // horizontal walls one more row (3), because walls lie on both outer edges of the board.
    FourStarts() : BoardConfig("FourStarts", "", -1, -1, "") {
        tiles = {{"___", "___", "___", "___"}, {"s1_", "s2_", "s3_", "s4_"}};
        verticalWalls = {{"___", "___", "___", "___", "___"}, {"___", "___", "___", "___", "___"}};
        horizontalWalls = {
            {"___", "___", "___", "___"}, {"___", "___", "___", "___"}, {"___", "___", "___", "___"}};
    }
};

TEST(ClassicLineup, TheCourseStartTilesCapThePlayersAndNoClockMeansNoTimer) {
    const FourStarts layout;
    PlayerLineup::Options options;
    // Six players are asked for, but the layout has four start tiles, so Anna is joined by Ai1,
    // Ai2 and Ai3 only.
    options.players = 6;
    // A time of -1 stands for no clock: it turns the player timer off and is passed on unchanged
    // as both times.
    options.timeValue = -1;
    options.toggleColors = {10u, 20u};
    options.modelCount = 1;
    const ClassicGameData record =
        PlayerLineup::ClassicLaunch(layout, {{0, "Anna", 10u}}, options).NewClassicRecord();
    EXPECT_EQ(record.commonGameData.numOfPlayers, 4);
    EXPECT_EQ(record.playerDataDict->size(), 4u);
    EXPECT_FALSE(record.commonGameData.usePlayerTimer);
    EXPECT_EQ(record.commonGameData.playerInstructionTime, -1);
    EXPECT_EQ(record.commonGameData.playerActionTime, -1);
    // With a single model the computer players share the person's.
    EXPECT_EQ(record.playerDataDict->get("Ai3")->pawnResourceIndex, 0);
}

}  // namespace
}  // namespace gs
