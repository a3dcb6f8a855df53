/*
 * Turns queue names into match rules and holds ids to the rule for presence ids.
 */
#include "platform/cloud/GameBackend.h"

#include "platform/cloud/CloudDatabase.h"

namespace gs {

std::optional<GameBackend::QueueRule> GameBackend::RuleOf(const std::string& queue) {
    if (queue == "Open4") return QueueRule{true, 2, 4};
    // The exact size keeps queue[7] in range and refuses longer names: "Friends3" needs three
    // tickets, "Friends12" is no queue.
    if (queue.size() == 8 && queue.compare(0, 7, "Friends") == 0 && queue[7] >= '1' && queue[7] <= '6') {
        const int n = queue[7] - '0';
        return QueueRule{false, n, n};
    }
    return std::nullopt;
}

bool GameBackend::IsUsableId(const std::string& id) {
    return CloudDatabase::IsUsablePresenceId(id);
}

}  // namespace gs
