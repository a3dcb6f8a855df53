#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/cloud/GameBackend.h"
#include "platform/cloud/InProcessBackendStore.h"

namespace gs {

// One device's client of an InProcessBackendStore: every request is answered
// by the store at once and the answer waits in this client's queue until Pump.
class InProcessGameBackend : public GameBackend {
public:
    explicit InProcessGameBackend(std::shared_ptr<InProcessBackendStore> store);

    void LoginWithDevice(const std::string& deviceId, bool createAccount,
                         std::function<void(const LoginResult&)> done) override;
    void GetAccountInfo(std::function<void(const AccountInfo&)> done) override;
    void GetTitleData(std::function<void(const TitleData&)> done) override;
    void GetUserData(const std::vector<std::string>& keys,
                     std::function<void(const UserData&)> done) override;
    void CreateTicket(const std::string& queue, const std::string& entityId,
                      const TicketAttributes& attributes, int giveUpSeconds,
                      std::function<void(const TicketCreated&)> done) override;
    void GetTicket(const std::string& queue, const std::string& ticketId,
                   std::function<void(const TicketState&)> done) override;
    void GetMatch(const std::string& queue, const std::string& matchId,
                  std::function<void(const Match&)> done) override;
    void CancelAllTickets(const std::string& queue, const std::string& entityId,
                          std::function<void(const Cancelled&)> done) override;
    int Pump() override;

private:
    // Queues `done` with `answer`.
    template <class T>
    void Answer(std::function<void(const T&)> done, T answer) {
        if (done) queue.push_back([done = std::move(done), answer = std::move(answer)] { done(answer); });
    }
    // The answer when no device is logged in.
    static Error NotLoggedIn() { return {"NotAuthenticated", "no device is logged in"}; }

    std::shared_ptr<InProcessBackendStore> store;
    std::string deviceId;
    std::string entityId;
    std::vector<std::function<void()>> queue;
};

}  // namespace gs
