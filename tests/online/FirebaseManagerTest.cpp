/*
 * Drives the Firebase layer of two devices, alice listening and bob writing, on a shared store,
 * and checks that records survive the trip to fields and back. Writes and deletes reach a listener
 * only while the runtime runs, so each step is followed by a short run before the result is read.
 * The record tests need no devices, as they convert in memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/online/OnlineFixture.h"

namespace gs {
namespace {

using test::OnlineFixture;

TEST(FirebaseListeners, ANameHoldsOneListenerAndMissingDocumentsDeliverNothing) {
    OnlineFixture f;
    FirebaseManager& firebase = *f.alice.firebase;
    std::vector<std::string> heard;
    firebase.Subscribe("lobbyChecker", "_lobbies", "KEY1",
                       [&](const DocumentSnapshot&) { heard.push_back("first"); });
    // Subscribing again under a name replaces the listener held there, which logs one
    // unsubscription, so just "second" can be heard later.
    firebase.Subscribe("lobbyChecker", "_lobbies", "KEY1",
                       [&](const DocumentSnapshot&) { heard.push_back("second"); });
    EXPECT_EQ(f.LinesWith("Listener lobbyChecker is unsubsribed"), 1);
    f.runtime.Run(2);
    EXPECT_TRUE(heard.empty()) << "the lobby does not exist yet";

    f.bob.firebase->Write("_lobbies", "KEY1",
                          {{"players", CloudMap{{"bob", "joined"}, {"carol", "joined"}}}});
    f.runtime.Run(2);
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
    EXPECT_EQ(f.LinesWith("Data written to _lobbies/KEY1/ in FireStore"), 1);

    // A delete marker removes one entry and leaves its siblings.
    f.bob.firebase->Write("_lobbies", "KEY1", {{"players", CloudMap{{"carol", CloudValue::DeleteField()}}}});
    f.runtime.Run(2);
    EXPECT_EQ(*f.store->Read({"_lobbies", "KEY1"}), (CloudMap{{"players", CloudMap{{"bob", "joined"}}}}));

    // The line count is kept to show that dropping an unknown name logs nothing.
    const size_t lines = f.log.lines.size();
    firebase.UnSubscribe("noSuchListener");
    EXPECT_EQ(f.log.lines.size(), lines);
    firebase.UnSubscribeAll();
    EXPECT_EQ(f.alice.client->ListenerCount(), 0);
    f.bob.firebase->Delete("_lobbies", "KEY1");
    f.runtime.Run(2);
    // The two calls came from the first write and from the removal of carol. The final delete is
    // not heard, because the listeners were dropped before it.
    EXPECT_EQ(heard.size(), 2u);
}

TEST(FirebaseRecords, RecordsComeBackAsTheyWereWritten) {
    FirebaseManager::FireStoreRespawnData respawn;
    respawn.position = {7, 11};
    respawn.direction = {-1, 0};
    respawn.serverTime = CloudTimestamp{1'900'000'000, 5};
    std::string error;
    auto back = FirebaseManager::FireStoreRespawnData::Read(respawn.ToFields(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->position, respawn.position);
    EXPECT_EQ(back->direction, respawn.direction);
    EXPECT_EQ(back->serverTimestamp(), (CloudTimestamp{1'900'000'000, 5}));
    EXPECT_EQ(back->clientTime, respawn.clientTime);

    FirebaseManager::PlayerInfo info;
    info.status = "dropped";
    auto infoBack = FirebaseManager::PlayerInfo::Read(info.ToFields(), error);
    ASSERT_TRUE(infoBack) << error;
    // A name that was not set comes back absent, not as empty text.
    EXPECT_FALSE(infoBack->name.has_value());
    EXPECT_EQ(infoBack->status, "dropped");
    EXPECT_FALSE(infoBack->hasServerTimestamp()) << "a record read back without a stored time has none";

    FirebaseManager::ShootingData shot;
    shot.weapon = "Multi Laser";
    // This puts a marker where a time would stand. Reading such a record fails, so the marker
    // cannot pass for a real time.
    shot.InitServerTimestamp();
    EXPECT_TRUE(shot.ToFields().at("serverTime").IsServerTimestamp());
    EXPECT_FALSE(FirebaseManager::ShootingData::Read(shot.ToFields(), error)) << "a marker is no stored time";
}

}  // namespace
}  // namespace gs
