#pragma once

#include <memory>
#include <string>

#include "online/FirebaseManager.h"
#include "online/MultiplayerManager.h"
#include "platform/cloud/InProcessCloudClient.h"
#include "platform/cloud/InProcessCloudStore.h"
#include "platform/core/Clock.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/support/LogCapture.h"

namespace gs::test {

// One device of a match: its online components and its connection to the shared store.
struct OnlineDevice {
    SceneObject* object = nullptr;
    FirebaseManager* firebase = nullptr;
    MultiplayerManager* manager = nullptr;
    std::shared_ptr<InProcessCloudClient> client;
};

// Stands in for the play manager that starts the waits.
class WaitHost : public Component {};

// Two registered devices, "alice" and "bob", in one match collection of an
// in-process store, on a manual clock of 0.1 s frames.
struct OnlineFixture {
    static constexpr const char* match = "_match1";

    LogCapture log;
    ManualClock clock{0.1};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    std::shared_ptr<InProcessCloudStore> store = std::make_shared<InProcessCloudStore>();
    WaitHost* host = &runtime.CreateObject("PlayManager").AddComponent<WaitHost>();
    OnlineDevice alice = MakeDevice("alice");
    OnlineDevice bob = MakeDevice("bob");

    OnlineFixture() {
        Register(alice);
        Register(bob);
    }

    OnlineDevice MakeDevice(const std::string& id) {
        OnlineDevice device;
        device.object = &runtime.CreateObject("Online " + id);
        device.firebase = &device.object->AddComponent<FirebaseManager>();
        device.manager = &device.object->AddComponent<MultiplayerManager>();
        device.manager->firebaseManager = Handle<FirebaseManager>(device.firebase);
        device.manager->matchId = match;
        device.client = std::make_shared<InProcessCloudClient>(store);
        device.firebase->InitFirebase(id, device.client);
        return device;
    }

    // Runs the device's registration to its end.
    void Register(OnlineDevice& device) { RunToEnd(Start(device.manager->WaitForStartMatchTime()), 50); }

    RoutineHandle Start(Routine routine) { return host->StartRoutine(std::move(routine)); }

    // Runs frames until the routine has ended or `maxFrames` have run; returns the frames run.
    int RunToEnd(const RoutineHandle& routine, int maxFrames) {
        int frames = 0;
        while (routine.IsRunning() && frames < maxFrames) {
            runtime.Step();
            ++frames;
        }
        return frames;
    }

    // The stored round document.
    CloudMap RoundDocument(int round) const {
        return store->Read({match, MultiplayerManager::RoundDocumentName(round)}).value_or(CloudMap{});
    }

    // How many captured log lines contain `text`.
    int LinesWith(const std::string& text) const {
        int n = 0;
        for (const auto& line : log.lines)
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace gs::test
