#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

// The scene service that holds the computer players' weights. One lives in the
// first scene and survives every scene load; a later one simply takes over
// `instance`. The planners keep a reference to the constants record they were
// created with (shared, so a planner never outlives the record it reads); the
// record is read by every planner and written by no thread during a game.
class AiManager : public CopyableComponent<AiManager> {
public:
    // The weights of the computer players' cost models.
    struct Constants {
        // Move cost: reward per checkpoint reached.
        float checkPoint = -30;
        // Move cost: reward per workshop newly visited.
        float shop = -6;
        // Move cost: weight of the life risk.
        float life = 1;
        // Not weighted anywhere (the move cost's close-enemy term carries no weight).
        float closeEnemies = 1;
        // Respawn cost: weight of the belt death; the move cost's belt term carries no weight.
        float deathByBelt = 1;
        // Move and respawn cost: weight of the path distance.
        float distance = 1;
        // Move cost: reward per robot destroyed in the first register.
        float pushEnemy = -20;
        // Power-down estimate: weight of the life term.
        float powerDownLife = 1;
        // Power-down estimate: weight of the distance term.
        float powerDownDistance = 0.2f;
        // Power-down estimate: weight of the belt term.
        float powerDownBelt = 1;
        // Power-down estimate: weight of the close-enemy term.
        float powerDownCloseEnemies = 1;
        // Power down when the estimate is at most this.
        float powerDownLimit = -4;
    };

    AiManager();
    AiManager(const AiManager& other);

    // The weights; the scene may set other values before a game starts.
    Constants& constants() { return *record; }
    // The record shared with the planners created while this manager is published.
    const std::shared_ptr<Constants>& SharedConstants() const { return record; }

    // The manager published by the last one to wake.
    static Handle<AiManager> instance;
    // The published manager's constants; a record of defaults when none is published.
    static const Constants& GetConstants();
    // The same record, shared, for planners that keep it.
    static std::shared_ptr<const Constants> GetSharedConstants();

protected:
    void Awake() override;

private:
    std::shared_ptr<Constants> record;
};

}  // namespace gs
