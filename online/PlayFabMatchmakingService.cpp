/*
 * Runs a matchmaking ticket as a chain of backend requests: creation, repeated state polls and,
 * once matched, a fetch of the match. The creation callback starts the Poll coroutine, which ends
 * by filling matchResult, by calling Fail, or silently on cancellation. The queue name, backend
 * and cleared results must be in place before CreateMatchmakingTicket, since it and the poll read
 * them from the members.
 */
#include "online/PlayFabMatchmakingService.h"

#include "platform/analytics/AnalyticsJson.h"
#include "platform/core/Log.h"
#include "platform/scene/Handle.h"

namespace gs {

// Leaves matchResult alone; `error` stays set until the next StartMatchMaking clears it.
void PlayFabMatchmakingService::Fail(const GameBackend::Error& failure) {
    Log::Warning(entityId + ": " + failure.code + " " + failure.report);
    error = true;
}

void PlayFabMatchmakingService::CreateMatchmakingTicket(const std::string& entity, int giveUpSeconds,
                                                        const std::optional<std::string>& matchKey) {
    entityId = entity;
    Log::Info(entityId + ": Creating ticket");
    if (!backend) {
        Fail({"ServiceUnavailable", "no game backend"});
        return;
    }
    // Ends the poll of an earlier ticket, which could otherwise still report a match the player no
    // longer waits for.
    polling.Stop();
    std::weak_ptr<PlayFabMatchmakingService*> alive = self;
    backend->CreateTicket(queueName, entityId, {matchKey, 1}, giveUpSeconds,
                          [alive](const GameBackend::TicketCreated& created) {
                              auto owner = alive.lock();
                              if (!owner) return;
                              PlayFabMatchmakingService& service = **owner;
                              if (created.error) {
                                  service.Fail(*created.error);
                                  return;
                              }
                              Log::Info(service.entityId + ": ticket " + created.ticketId + " created");
                              Log::Info("{\"TicketId\":" + AnalyticsJson::Quoted(created.ticketId) + "}");
                              service.ticketId = created.ticketId;
                              // Polling begins only here, so a ticket that could not be created
                              // leaves no routine behind.
                              service.polling = service.StartRoutine(service.Poll(created.ticketId));
                          });
}

// The ticket id is taken by value because the coroutine outlives the creation callback, and a
// reference to the callback's argument would dangle after the first wait.
Routine PlayFabMatchmakingService::Poll(std::string ticket) {
    Handle<PlayFabMatchmakingService> component(this);
    std::weak_ptr<PlayFabMatchmakingService*> alive = self;
    // The callback shares ownership of this slot, so an answer that arrives after the routine was
    // stopped still writes to valid memory.
    auto answered = std::make_shared<std::optional<GameBackend::TicketState>>();
    while (true) {
        // The wait comes first: a ticket matched 7 s after its creation is noticed by the second
        // poll, at about 12 s.
        co_await WaitRealSeconds(pollInterval);
        if (!component || !backend) co_return;
        // Emptied before each request, or the loop below would take the previous answer for the
        // new one.
        answered->reset();
        backend->GetTicket(queueName, ticket,
                           [answered](const GameBackend::TicketState& state) { *answered = state; });
        while (!answered->has_value()) co_await NextFrame();
        const GameBackend::TicketState state = **answered;
        if (state.error) {
            Fail(*state.error);
            co_return;
        }
        // Neither `error` nor matchResult is set here, so matchMakingReady and matchMakingError
        // both stay false.
        if (state.status == "Canceled") {
            Log::Info("Canceled: " + state.cancellationReason);
            co_return;
        }
        // Any other status counts as still waiting.
        if (state.status != "Matched") {
            Log::Info("Waiting ...");
            continue;
        }
        Log::Info("Match found: id = " + state.matchId);
        auto match = std::make_shared<std::optional<GameBackend::Match>>();
        // The ticket state gives only the match id; the members need this second request.
        backend->GetMatch(queueName, state.matchId, [match](const GameBackend::Match& m) { *match = m; });
        while (!match->has_value()) co_await NextFrame();
        if ((*match)->error) {
            Fail(*(*match)->error);
            co_return;
        }
        std::string members;
        for (const std::string& member : (*match)->members)
            members += (members.empty() ? "" : ",") + AnalyticsJson::Quoted(member);
        Log::Info("{\"MatchId\":" + AnalyticsJson::Quoted((*match)->matchId) + ",\"Members\":[" + members +
                  "]}");
        matchResult = **match;
        co_return;
    }
}

// Does not stop the poll, which ends by itself when it reads the status "Canceled".
void PlayFabMatchmakingService::CancelMatch() {
    if (!backend) return;
    std::weak_ptr<PlayFabMatchmakingService*> alive = self;
    backend->CancelAllTickets(queueName, entityId, [alive](const GameBackend::Cancelled& cancelled) {
        auto owner = alive.lock();
        if (!owner) return;
        if (cancelled.error) {
            (*owner)->Fail(*cancelled.error);
            return;
        }
        Log::Info((*owner)->entityId + ": cancelled " + std::to_string(cancelled.tickets) + " tickets on " +
                  (*owner)->queueName);
    });
}

}  // namespace gs
