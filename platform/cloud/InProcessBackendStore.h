#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/cloud/GameBackend.h"

namespace gs {

// The game backend's data kept in this process, shared by any number of
// clients (InProcessGameBackend), each standing for one device: accounts by
// device, title data, user data and the matchmaking queues, with the same
// rules as the online server's functions. The clock is a time source in
// milliseconds, so that tests can move it. Safe to use from several threads.
class InProcessBackendStore {
public:
    using TimeSource = std::function<int64_t()>;

    // A store whose time comes from `nowMs` (the system clock by default).
    explicit InProcessBackendStore(TimeSource nowMs = {});
    InProcessBackendStore(const InProcessBackendStore&) = delete;
    InProcessBackendStore& operator=(const InProcessBackendStore&) = delete;

    // The administrator's side: title data, user data and a queue's fill time.
    void SetTitleData(const std::string& key, const std::string& value);
    void SetUserData(const std::string& entityId, const std::string& key, const std::string& value);
    void SetFillSeconds(const std::string& queue, double seconds);

    // The operations of GameBackend, answered at once.
    GameBackend::LoginResult Login(const std::string& deviceId, bool create);
    GameBackend::AccountInfo Account(const std::string& deviceId) const;
    GameBackend::TitleData Title() const;
    GameBackend::UserData User(const std::string& entityId, const std::vector<std::string>& keys) const;
    GameBackend::TicketCreated CreateTicket(const std::string& queue, const std::string& entityId,
                                            const GameBackend::TicketAttributes& attributes,
                                            int giveUpSeconds);
    GameBackend::TicketState Ticket(const std::string& queue, const std::string& ticketId);
    GameBackend::Match FindMatch(const std::string& queue, const std::string& matchId) const;
    GameBackend::Cancelled CancelAll(const std::string& queue, const std::string& entityId);

    // Seconds an open queue waits for a full match before it matches fewer.
    static constexpr double defaultFillSeconds = 20;

private:
    struct AccountRecord {
        std::string playerId;
        std::string entityId;
    };
    struct TicketRecord {
        std::string creator;
        std::string matchKey;
        int64_t created = 0;
        int64_t deadline = 0;
        std::string status = "WaitingForMatch";
        std::string matchId;
        std::string reason;
    };
    struct Queue {
        int64_t counter = 0;
        // By ticket number, which is the order they came in.
        std::map<int64_t, TicketRecord> tickets;
        std::map<std::string, std::vector<std::string>> matches;
        double fillSeconds = defaultFillSeconds;
    };

    // Cancels the tickets whose give-up time has passed.
    static void Sweep(Queue& queue, int64_t now);
    // Forms every match the queue's rule allows now.
    static void TryMatch(const std::string& name, const GameBackend::QueueRule& rule, Queue& queue,
                         const std::string& matchKey, int64_t now, bool useFill);

    mutable std::mutex mutex;
    TimeSource now;
    std::map<std::string, AccountRecord> accounts;
    std::map<std::string, std::string> titleData;
    std::map<std::string, std::map<std::string, std::string>> userData;
    std::map<std::string, Queue> queues;
};

}  // namespace gs
