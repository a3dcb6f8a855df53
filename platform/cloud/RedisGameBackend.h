#pragma once

#include <chrono>
#include <mutex>
#include <string>

#include "platform/cloud/CallbackQueue.h"
#include "platform/cloud/CloudCredentials.h"
#include "platform/cloud/GameBackend.h"
#include "platform/cloud/RedisEndpoint.h"
#include "platform/cloud/RedisLink.h"

namespace gs {

// The game backend on the game's online server: each request is one call of
// the server's functions (login, account info, title and user data,
// matchmaking), whose answer waits in this client's queue until Pump. The
// server decides everything (account creation, matching) atomically, so any
// number of clients may race.
class RedisGameBackend : public GameBackend {
public:
    RedisGameBackend(RedisEndpoint endpoint, CloudCredentials credentials);
    ~RedisGameBackend() override;
    RedisGameBackend(const RedisGameBackend&) = delete;
    RedisGameBackend& operator=(const RedisGameBackend&) = delete;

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

    // Cuts the connection as a lost network would, or lets it come back.
    void SetConnected(bool on) { link.SetCut(!on); }
    // Waits until an answer is queued for Pump or `timeout` has passed.
    bool WaitForCallbacks(std::chrono::milliseconds timeout) { return callbacks.Wait(timeout); }

    // The error of a failed reply, in the backend's words.
    static Error ErrorOf(const RedisReply& reply);

private:
    // Sends a call and posts `parse(reply)` to `done`.
    template <class T, class Parse>
    void Call(std::vector<std::string> argv, std::function<void(const T&)> done, Parse parse);

    std::mutex mutex;
    std::string deviceId;
    std::string entityId;
    CallbackQueue callbacks;
    RedisLink link;
};

}  // namespace gs
