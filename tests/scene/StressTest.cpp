#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/scene/SceneFixture.h"

namespace gs {
namespace {

RoutineOf<int> Pulse(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    co_return frames;
}

// Runs for as long as its owner lives: plain frames, nested routines and timed waits.
Routine Heartbeat(int64_t* beats, int seed) {
    for (int n = seed;; ++n) {
        switch (n % 4) {
            case 0:
                *beats += co_await Pulse(1 + n % 3);
                break;
            case 1:
                co_await WaitSeconds(0.05);
                break;
            default:
                co_await NextFrame();
                ++*beats;
                break;
        }
    }
}

class Cell : public Component {
public:
    Cell(int64_t* beats, int seed) : beats(beats), seed(seed) {}
    int64_t* beats;
    int seed;

protected:
    void Start() override { StartRoutine(Heartbeat(beats, seed)); }
};

// Keeps the population at a fixed size while replacing a few cells every frame,
// in all the ways a cell can go: deferred and immediate destroys, deactivation.
class Gardener : public Component {
public:
    Gardener(int64_t* beats, int population) : beats(beats) {
        for (int i = 0; i < population; ++i) pending.push_back(i);
    }
    int64_t* beats;
    std::vector<int> pending;
    std::vector<Handle<SceneObject>> cells;
    uint32_t state = 12345;

protected:
    void Update() override {
        for (int seed : pending) {
            SceneObject& cell = Object().AddChild("cell");
            cell.AddComponent<Cell>(beats, seed);
            cells.emplace_back(cell);
        }
        pending.clear();
        for (int k = 0; k < 3; ++k) {
            state = state * 1664525u + 1013904223u;
            size_t index = (state >> 8) % cells.size();
            SceneObject* cell = cells[index].Get();
            if (!cell || cell->IsDestroyPending()) continue;
            switch (state % 3) {
                case 0:
                    Runtime().Destroy(*cell);
                    break;
                case 1:
                    Runtime().DestroyImmediate(*cell);
                    break;
                default:
                    cell->SetActive(false);
                    Runtime().Destroy(*cell);
                    break;
            }
            cells[index] = cells.back();
            cells.pop_back();
            pending.push_back(static_cast<int>(state % 97));
        }
    }
};

TEST(SceneStress, TenThousandFramesOfAThousandRoutinesAndObjects) {
    test::SceneFixture f;
    f.clock.step = 1.0 / 60.0;
    int64_t beats = 0;
    SceneObject& garden = f.runtime.CreateObject("garden");
    Gardener& gardener = garden.AddComponent<Gardener>(&beats, 1000);
    f.runtime.Run(10000);
    // The three cells removed in the last frame are replaced in the next one, and
    // the three made in the last frame start (and start their routines) in the next one.
    EXPECT_EQ(garden.ChildCount(), 997);
    EXPECT_EQ(gardener.cells.size(), 997u);
    EXPECT_EQ(f.runtime.Routines().Count(), 994);
    EXPECT_GT(beats, 5'000'000);
}

}  // namespace
}  // namespace gs
