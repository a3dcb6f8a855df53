#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/cloud/GameBackend.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace gs {

// One matchmaking ticket at a time on the game backend: it files the ticket,
// polls it every 6 s of real time until the ticket is matched (then fetches
// the match) or cancelled, and cancels the player's tickets on request. A
// failed request sets `error`; a ticket that gives up ends as cancelled and
// sets nothing.
class PlayFabMatchmakingService : public Component {
public:
    // Real seconds between two polls of a ticket.
    static constexpr double pollInterval = 6;

    std::string queueName;
    std::string ticketId;
    std::string entityId;
    bool error = false;
    // The match found, or none.
    std::optional<GameBackend::Match> matchResult;

    // The backend the tickets go to (set by PlayFabManager).
    void UseBackend(std::shared_ptr<GameBackend> backend) { this->backend = std::move(backend); }

    // Files a ticket of `entity` on `queueName` with the attributes {matchKey, playerCount 1}
    // and starts polling it once it is created.
    void CreateMatchmakingTicket(const std::string& entity, int giveUpSeconds,
                                 const std::optional<std::string>& matchKey);
    // Cancels every ticket of `entityId` on `queueName`.
    void CancelMatch();

private:
    // Polls the ticket until it is matched or cancelled.
    Routine Poll(std::string ticket);
    // Logs "<entity>: <error>" and sets `error`.
    void Fail(const GameBackend::Error& failure);

    std::shared_ptr<GameBackend> backend;
    RoutineHandle polling;
    std::shared_ptr<PlayFabMatchmakingService*> self = std::make_shared<PlayFabMatchmakingService*>(this);
};

}  // namespace gs
