#include "model/PlayerPlanners.h"

#include <atomic>

namespace gs {

namespace {
// Players may be created while workers of an earlier game still wind down.
std::atomic<PlannerFactory*> installedFactory{nullptr};
}  // namespace

void PlannerFactory::Install(PlannerFactory* factory) {
    installedFactory.store(factory, std::memory_order_release);
}

PlannerFactory* PlannerFactory::Installed() {
    return installedFactory.load(std::memory_order_acquire);
}

}  // namespace gs
