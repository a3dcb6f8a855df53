#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gs {

// The game backend beside the document database: a silent login per device
// that creates the account on first use, the account's info, the title data
// (values every client reads, such as the least version allowed online), the
// account's user data, and matchmaking tickets. Queues:
//   "Open4"       two to four players without a match key: four waiting
//                 tickets match at once, two or three once the oldest has
//                 waited the queue's fill time;
//   "Friends<n>"  (n from 1 to 6) exactly n tickets with one match key.
// A ticket that finds no match within its give-up time ends "Canceled" with the
// reason "Timeout". As with CloudDatabase, every answer waits in the client's
// queue until Pump, which the frame loop calls on the main thread.
class GameBackend {
public:
    // An error as the backend names it: a short code ("AccountNotFound",
    // "ServiceUnavailable", "InvalidRequest", ...) and a report for the log.
    struct Error {
        std::string code;
        std::string report;
    };

    struct LoginResult {
        std::optional<Error> error;
        // The backend's player id and the entity id of the player's account.
        std::string playerId;
        std::string entityId;
        // True when this login created the account.
        bool newlyCreated = false;
    };

    struct AccountInfo {
        std::optional<Error> error;
        std::string playerId;
        std::string entityId;
        std::string displayName;
    };

    struct TitleData {
        std::optional<Error> error;
        std::map<std::string, std::string> values;
    };

    struct UserData {
        std::optional<Error> error;
        std::map<std::string, std::string> values;
    };

    // The attribute data of a ticket.
    struct TicketAttributes {
        std::optional<std::string> matchKey;
        int playerCount = 1;
    };

    struct TicketCreated {
        std::optional<Error> error;
        std::string ticketId;
    };

    struct TicketState {
        std::optional<Error> error;
        // "WaitingForMatch", "Matched" or "Canceled".
        std::string status;
        // The match, once matched.
        std::string matchId;
        // Why it was cancelled: "Timeout" (gave up) or "Cancelled" (by its player).
        std::string cancellationReason;
    };

    struct Match {
        std::optional<Error> error;
        std::string matchId;
        // The entity ids of the members, in the order their tickets came.
        std::vector<std::string> members;
    };

    struct Cancelled {
        std::optional<Error> error;
        int tickets = 0;
    };

    virtual ~GameBackend() = default;

    // Logs this device in; with `createAccount` a device seen for the first
    // time gets its account (once, however many logins race).
    virtual void LoginWithDevice(const std::string& deviceId, bool createAccount,
                                 std::function<void(const LoginResult&)> done) = 0;
    // The logged-in account's info.
    virtual void GetAccountInfo(std::function<void(const AccountInfo&)> done) = 0;
    // All title data.
    virtual void GetTitleData(std::function<void(const TitleData&)> done) = 0;
    // The logged-in account's user data under `keys` (keys it lacks are left out).
    virtual void GetUserData(const std::vector<std::string>& keys,
                             std::function<void(const UserData&)> done) = 0;

    // Files a ticket of `entityId` on `queue`. A player waits in at most one
    // ticket per queue.
    virtual void CreateTicket(const std::string& queue, const std::string& entityId,
                              const TicketAttributes& attributes, int giveUpSeconds,
                              std::function<void(const TicketCreated&)> done) = 0;
    virtual void GetTicket(const std::string& queue, const std::string& ticketId,
                           std::function<void(const TicketState&)> done) = 0;
    virtual void GetMatch(const std::string& queue, const std::string& matchId,
                          std::function<void(const Match&)> done) = 0;
    // Cancels every waiting ticket of `entityId` on `queue`.
    virtual void CancelAllTickets(const std::string& queue, const std::string& entityId,
                                  std::function<void(const Cancelled&)> done) = 0;

    // Runs the answers queued so far; returns how many ran. Main thread only.
    virtual int Pump() = 0;

    // The rule of a queue name: the least and most tickets of a match and
    // whether they share a match key; none for a name that is no queue.
    struct QueueRule {
        bool open = false;
        int minPlayers = 0;
        int maxPlayers = 0;
    };
    static std::optional<QueueRule> RuleOf(const std::string& queue);
    // True for a device, entity or player id: 1 to 128 letters, digits, '_' or '-'.
    static bool IsUsableId(const std::string& id);
};

}  // namespace gs
