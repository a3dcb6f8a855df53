/*
 * Publishes one shared record of weights through a static handle that is set on waking, and falls
 * back to a single record of defaults while the handle yields no manager.
 */
#include "ai/AiManager.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

Handle<AiManager> AiManager::instance;

namespace {

// The record planners read while no manager is published.
const std::shared_ptr<AiManager::Constants>& DefaultConstants() {
    static const auto defaults = std::make_shared<AiManager::Constants>();
    return defaults;
}

}  // namespace

AiManager::AiManager() : record(std::make_shared<Constants>()) {}

// The copy gets its own record, so changing its weights leaves the other manager's planners alone.
AiManager::AiManager(const AiManager& other)
    : CopyableComponent<AiManager>(other), record(std::make_shared<Constants>(*other.record)) {}

void AiManager::Awake() {
    instance = Handle<AiManager>(this);
    Runtime().KeepAcrossLoads(Object());
}

const AiManager::Constants& AiManager::GetConstants() {
    return *GetSharedConstants();
}

std::shared_ptr<const AiManager::Constants> AiManager::GetSharedConstants() {
    if (AiManager* published = instance.Get()) return published->record;
    return DefaultConstants();
}

}  // namespace gs
