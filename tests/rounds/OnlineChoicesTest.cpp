/*
 * Plays single registers of an online match and checks how choices from the shared in-process
 * cloud store are taken, refused or missed: weapons, purchases and respawn poses. A test draws a
 * small board, adds players, and writes the remote device's record or leaves it out to model
 * silence. Play then moves the board into the play manager and runs the register to its end, so
 * records and players have to be in place before that call. Afterwards the test compares robots,
 * log, waiting texts and the round document. OnlineRound holds the fixture, the store and both
 * device managers, and changes the shared GameSettings while it lives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Device_Shield.h"
#include "model/Equipment.h"
#include "model/GameSettings.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Weapons.h"
#include "online/FirebaseManager.h"
#include "online/MultiplayerManager.h"
#include "platform/cloud/InProcessCloudClient.h"
#include "platform/cloud/InProcessCloudStore.h"
#include "tests/rounds/RoundFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;
using test::ChoiceDisplay;
using test::RoundFixture;

// Round 1 of an online match between this device and a remote one that plays
// robot R. Both devices are registered before the round; the remote device's
// records are written by the test. The cloud wait lasts at most 1 s; nothing
// is animated.
class OnlineRound {
public:
    // Both managers get this id and Stored uses it as the first part of its key, so writers and
    // reader meet in the same document.
    static constexpr const char* match = "_match1";

    // The two settings are copied in the initialiser list, before the body overwrites them; the
    // destructor needs these earlier values.
    OnlineRound() : savedCloud(GameSettings::Get().cloudBased), savedWait(GameSettings::Get().cloudWaitTime) {
        GameSettings::Get().cloudBased = true;
        GameSettings::Get().cloudWaitTime = 1;
        GameSettings::Get().animationSpeed = Settings::AnimationSpeed::OFF;
        // The local device wakes last, so it is the published facade.
        remote = &Device("remote");
        local = &Device("local");
        for (MultiplayerManager* device : {remote, local})
            fixture.RunUntilDone(fixture.playManager->StartRoutine(device->WaitForStartMatchTime()), 100);
        // Stored reads the document of round 1 and the tests write their records for round 1, so
        // the play manager has to be in that round too.
        fixture.playManager->round = 1;
    }
    ~OnlineRound() {
        GameSettings::Get().cloudBased = savedCloud;
        GameSettings::Get().cloudWaitTime = savedWait;
    }

    // The players map owns the player while the lists keep raw pointers, so the reference is taken
    // before ownership moves. Add each uid once: for a known uid try_emplace keeps the old entry,
    // and the new player would die here with the lists still pointing to it. The uid must also be
    // the robot's letter on the board, as "R" for 'R'.
    Player& AddPlayer(const std::string& uid, Player::Type type) {
        auto owned = std::make_unique<Player>(uid, uid, 0, 0, 0xFF0000FFu, nullptr, type);
        Player& player = *owned;
        fixture.playManager->playingPlayers.push_back(&player);
        if (type == Player::Type::MAIN) fixture.playManager->mainPlayers.push_back(&player);
        fixture.playManager->players.try_emplace(uid, std::move(owned));
        return player;
    }

    // Plays one register of the program on the board, which becomes the main board.
    void Play(BoardPicture& picture, const std::vector<std::pair<std::string, std::string>>& cards,
              bool shooting, bool shopping) {
        // This has to come before the next statement, which moves the board out of the picture.
        // The tests go on using Pawn references taken earlier, so they rely on pawns keeping their
        // addresses through the move.
        fixture.AddModels(picture.board);
        fixture.playManager->mainBoard = std::make_unique<Board>(std::move(picture.board));
        Board& board = *fixture.playManager->mainBoard;
        RoutineHandle round = fixture.playManager->StartRoutine(fixture.playManager->WaitForMove(
            fixture.Program({cards}), board, 1, shooting, shopping, false, nullptr, true));
        // A failed ASSERT leaves just this function; the calling test still runs its own
        // expectations.
        ASSERT_GE(fixture.RunUntilDone(round, 2000), 0);
    }

    // The value stored at `path` of the round document, or null.
    std::optional<CloudValue> Stored(const std::string& path) const {
        // A missing document is read as an empty map, so it gives the same empty result as a
        // missing path. A stored null is different: it comes back as a filled optional whose
        // IsNull() is true.
        const CloudMap doc =
            store->Read({match, MultiplayerManager::RoundDocumentName(1)}).value_or(CloudMap{});
        const CloudValue* value = CloudValue::Find(doc, path);
        return value ? std::optional<CloudValue>(*value) : std::nullopt;
    }

    // Play has to run first, since it installs the board searched here. Playing is not the same as
    // being alive: in the respawn case without a free tile, R is dead yet still counts as playing.
    bool Playing(const std::string& uid) {
        return fixture.playManager->mainBoard->GetPlayingPawn(uid) != nullptr;
    }

    test::LogCapture log;
    RoundFixture fixture;
    ChoiceDisplay display{*fixture.playManager};
    // Both devices' clients share this store, which is how a record written through `remote`
    // reaches the round played on the local side.
    std::shared_ptr<InProcessCloudStore> store = std::make_shared<InProcessCloudStore>();
    MultiplayerManager* remote = nullptr;
    MultiplayerManager* local = nullptr;

private:
    // Each device gets its own scene object and client but the common store. The manager is linked
    // to its FirebaseManager and given the match id before InitFirebase connects the client.
    MultiplayerManager& Device(const std::string& id) {
        SceneObject& object = fixture.runtime.CreateObject("Online " + id);
        FirebaseManager& firebase = object.AddComponent<FirebaseManager>();
        MultiplayerManager& manager = object.AddComponent<MultiplayerManager>();
        manager.firebaseManager = Handle<FirebaseManager>(&firebase);
        manager.matchId = match;
        firebase.InitFirebase(id, std::make_shared<InProcessCloudClient>(store));
        return manager;
    }

    bool savedCloud;
    int savedWait;
};

// R faces left towards A, so its rear laser fires right: C loses 1 life and A none. A weapon
// missing from R's holster is treated like silence, and R leaves the game before shots are fired.
TEST(OnlineChoices, RemoteShotIsTakenWhenTheRobotHoldsTheWeaponElseTheShooterIsDroppedAsASilentOne) {
    struct Case {
        const char* what;
        std::optional<std::string> weapon;  // R's record; none: R stays silent
        int aDamage;
        // -1 skips the check on C; it is used where R is dropped.
        int cDamage;
        bool dropped;
    };
    const Case cases[] = {
        {"held rear laser", std::string("Rear Laser"), 0, 1, false},
        {"a weapon R does not hold drops R on every device", std::string("Twin Laser"), 0, -1, true},
        {"silent", std::nullopt, 0, -1, true},
    };
    // A new OnlineRound per case starts with an empty store and log, so no record or message
    // carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnlineRound online;
        // A and R face each other; C stands behind R.
        BoardPicture picture({"+----+----+----+", " . A> . R< . C^ ", "+----+----+----+"});
        picture.Robot('A').holster.Add(std::make_shared<Weapon_Laser>());
        picture.Robot('R').holster.Add(std::make_shared<Weapon_Laser>());
        picture.Robot('R').holster.Add(std::make_shared<Weapon_RearLaser>());
        // C gets no player: it is there as a target and makes no choice. R holds two weapons, so
        // its record decides which one fires.
        online.AddPlayer("A", Player::Type::AI);
        online.AddPlayer("R", Player::Type::CLOUD);
        const int full = picture.Robot('A').life;
        Pawn& a = picture.Robot('A');
        Pawn& r = picture.Robot('R');
        Pawn& cRobot = picture.Robot('C');
        if (c.weapon) online.remote->WriteShootingData("R", 1, 0, *c.weapon);
        online.Play(picture, {}, true, false);

        EXPECT_EQ(a.life, full - c.aDamage);
        if (c.cDamage >= 0) {
            EXPECT_EQ(cRobot.life, full - c.cDamage);
        }
        EXPECT_EQ(online.Playing("R"), !c.dropped);
        if (c.dropped) {
            EXPECT_EQ(r.life, full) << "a dropped robot is out before the shots";
        }
        // An empty optional never equals the text, so the silent case expects no such line. The
        // Twin Laser case expects both this message and the "No response" one, because the refused
        // record then counts as no answer.
        EXPECT_EQ(online.log.Contains("Selected weapon Twin Laser by R does not exist"),
                  c.weapon == "Twin Laser");
        EXPECT_EQ(online.log.Contains("No response from player R"), c.dropped);
        // The computer player's choice went to the cloud.
        ASSERT_TRUE(online.Stored("shooting.phase000.A.weapon"));
        EXPECT_EQ(*online.Stored("shooting.phase000.A.weapon"), CloudValue("Laser"));
        EXPECT_EQ(online.display.waitingTexts,
                  std::vector<std::string>{"Waiting for players selecting weapons"});
    }
}

TEST(OnlineChoices, RemotePurchaseMustBeACatalogueClassThePlayerMayBuy) {
    struct Case {
        const char* what;
        // False writes no record at all. True with an empty item writes an answer that buys
        // nothing, which keeps R in the game where silence would drop it.
        bool answers;
        std::optional<std::string> item;
        bool bought;
    };
    const Case cases[] = {
        {"a catalogue class", true, std::string("Weapon_TwinLaser"), true},
        {"a class no workshop offers", true, std::string("Weapon_Laser"), false},
        {"a class the player owns", true, std::string("Device_Shield"), false},
        {"no item", true, std::nullopt, false},
        {"silent", false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnlineRound online;
        BoardPicture picture({"+----+----+----+", " . R> w1   .    ", "+----+----+----+"});
        Pawn& robot = picture.Robot('R');
        Player& player = online.AddPlayer("R", Player::Type::CLOUD);
        player.holster.Add(std::make_shared<Device_Shield>());
        robot.holster = player.holster.Copy();
        // Only the robot's copy is set to 1 shield point. Finding 1 again after the purchase shows
        // that the new item was added to the robot's holster, not that the player's holster was
        // copied over it.
        dynamic_cast<Device_Shield&>(robot.holster.Edit(0)).shieldPoints = 1;
        if (c.answers) online.remote->WriteShoppingData("R", 1, 0, c.item);
        // One step forward takes R from the first tile onto the workshop w1, where the shopping
        // part of the register begins.
        online.Play(picture, {{"R", "Forward"}}, false, true);

        const int items = c.bought ? 2 : 1;
        EXPECT_EQ(player.holster.Count(), items);
        EXPECT_EQ(robot.holster.Count(), items);
        EXPECT_EQ(dynamic_cast<const Device_Shield&>(robot.holster[0]).shieldPoints, 1);
        if (c.bought) {
            EXPECT_EQ(Equipment::ClassNameOf(robot.holster[1]), *c.item);
        }
        // A refusal is logged when an item was named and turned down; neither an empty answer nor
        // silence causes one.
        EXPECT_EQ(online.log.Contains("refused"), c.answers && c.item && !c.bought);
        // A purchase no workshop may sell counts as no answer.
        EXPECT_EQ(online.Playing("R"), c.answers && (!c.item || c.bought));
        EXPECT_EQ(online.display.waitingTexts, std::vector<std::string>{"Waiting for 'R' selecting item"});
    }
}

// With no room left the computer player still has to answer, because other devices would take a
// missing record for silence and drop it. The stored item is therefore present but null, and the
// two checks on it tell these states apart.
TEST(OnlineChoices, ComputerPlayerWithAFullHolsterAnswersThatItTookNothing) {
    OnlineRound online;
    BoardPicture picture({"+----+----+----+", " . A> w1   .    ", "+----+----+----+"});
    Player& player = online.AddPlayer("A", Player::Type::AI);
    for (int i = 0; i < GameSettings::Get().maxEquipmentInInventory; ++i)
        player.holster.Add(std::make_shared<Weapon_Laser>());
    picture.Robot('A').holster = player.holster.Copy();
    online.Play(picture, {{"A", "Forward"}}, false, true);
    ASSERT_TRUE(online.Stored("shopping.phase000.A.item"));
    EXPECT_TRUE(online.Stored("shopping.phase000.A.item")->IsNull());
    EXPECT_TRUE(online.Playing("A"));
}

// R falls into the pit; B stands on R's home, so R may come back on either side of it.
const std::vector<std::string_view> FALL = {
    "+----+----+----+----+----+",
    " . R> o    .    . B^ .    ",
    "+----+----+----+----+----+",
};
// R's home is B's tile between two pits: no tile is free near it.
const std::vector<std::string_view> NO_ROOM = {
    "+----+----+----+----+----+",
    " o    . B^ o    . R> o    ",
    "+----+----+----+----+----+",
};

// R steps into the pit and needs a new pose. The player type decides its source: a cloud record
// for CLOUD, this device's computer for AI, the display for MAIN. In FALL, B occupies R's home (3,
// 0), leaving (2, 0) and (4, 0) as candidates, so a record naming the pit at (1, 0) is refused.
TEST(OnlineChoices, RespawnPoseFromTheCloudIsCheckedAndASilentPlayerIsNotRespawned) {
    struct Case {
        const char* what;
        std::vector<std::string_view> board;
        Vector home;
        Player::Type type;
        std::optional<Vector> sentTile;  // the remote device's record; none: silent
        bool respawned;
        // Also set for the person at this device, whose display choice is the same tile (4, 0)
        // facing left.
        bool onSentTile;
        bool waitingDisplay;
        bool dropped;
    };
    const Case cases[] = {
        {"remote pose on a candidate", FALL, Vector(3, 0), Player::Type::CLOUD, Vector(4, 0), true, true,
         true, false},
        {"remote pose on the pit is refused: the player counts as silent", FALL, Vector(3, 0),
         Player::Type::CLOUD, Vector(1, 0), false, false, true, true},
        {"remote player silent", FALL, Vector(3, 0), Player::Type::CLOUD, std::nullopt, false, false, true,
         true},
        {"computer player of this device", FALL, Vector(3, 0), Player::Type::AI, std::nullopt, true, false,
         true, false},
        {"person at this device", FALL, Vector(3, 0), Player::Type::MAIN, std::nullopt, true, true, false,
         false},
        // Every device sees that no tile is free: a silent player is not waited for, so not dropped.
        {"no free tile: nobody waits", NO_ROOM, Vector(1, 0), Player::Type::CLOUD, std::nullopt, false, false,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnlineRound online;
        // The person at this device picks the right-hand tile, facing left.
        online.display.spawn = SpawnPlanner::SpawnPose{Vector::left(), Vector(4, 0)};
        BoardPicture picture(c.board);
        Pawn& r = picture.Robot('R');
        r.SetHomePosition(c.home);
        online.AddPlayer("R", c.type);
        if (c.sentTile) online.remote->WriteRespawnData("R", 1, *c.sentTile, Vector::left());
        online.Play(picture, {{"R", "Forward"}}, false, false);

        EXPECT_EQ(r.IsAlive(), c.respawned);
        if (c.respawned) {
            // The computer player may take either tile, so its case checks membership here and no
            // exact pose.
            const std::vector<Vector> candidates{Vector(2, 0), Vector(4, 0)};
            EXPECT_NE(std::find(candidates.begin(), candidates.end(), r.position), candidates.end());
        }
        if (c.onSentTile) {
            EXPECT_EQ(r.position, Vector(4, 0));
            EXPECT_EQ(r.orientation, Vector::left());
        }
        EXPECT_EQ(online.Playing("R"), !c.dropped);
        EXPECT_EQ(online.display.waitingTexts,
                  c.waitingDisplay ? std::vector<std::string>{"Waiting for 'R' selecting spawn location"}
                                   : std::vector<std::string>{});
        // This device's own choices go to the cloud.
        EXPECT_EQ(online.Stored("respawn.R").has_value(), c.respawned || c.sentTile.has_value());
    }
}

}  // namespace
}  // namespace gs
