#pragma once

#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/scene/SceneRuntime.h"

namespace gs::test {

// A runtime on a manual clock of 0.1 s frames, with a shared event journal.
struct SceneFixture {
    std::vector<std::string> journal;  // outlives the runtime, whose teardown still records
    ManualClock clock{0.1};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
};

// A component that writes every lifecycle call into a journal as "<label>.<call>".
class Recorder : public CopyableComponent<Recorder> {
public:
    Recorder(std::vector<std::string>* journal, std::string label)
        : journal(journal), label(std::move(label)) {}

    std::vector<std::string>* journal;
    std::string label;
    bool recordUpdates = true;

protected:
    void Note(const char* call) { journal->push_back(label + "." + call); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (recordUpdates) Note("Update");
    }
    void LateUpdate() override {
        if (recordUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

}  // namespace gs::test
