/*
 * Forwards each request to the shared store at once and queues the answer, so callbacks run in
 * Pump and not inside the request. A successful login records the device and entity ids that
 * GetAccountInfo and GetUserData look up; before it, those two answer with an error. Ticket and
 * match calls take their entity or ids from the caller and do not check for a login.
 */
#include "platform/cloud/InProcessGameBackend.h"

#include <utility>

namespace gs {

InProcessGameBackend::InProcessGameBackend(std::shared_ptr<InProcessBackendStore> store)
    : store(std::move(store)) {}

void InProcessGameBackend::LoginWithDevice(const std::string& device, bool createAccount,
                                           std::function<void(const LoginResult&)> done) {
    LoginResult result = store->Login(device, createAccount);
    // A failed login leaves the ids of an earlier successful one in place.
    if (!result.error) {
        deviceId = device;
        entityId = result.entityId;
    }
    Answer(std::move(done), std::move(result));
}

void InProcessGameBackend::GetAccountInfo(std::function<void(const AccountInfo&)> done) {
    AccountInfo info;
    if (deviceId.empty())
        info.error = NotLoggedIn();
    else
        info = store->Account(deviceId);
    Answer(std::move(done), std::move(info));
}

void InProcessGameBackend::GetTitleData(std::function<void(const TitleData&)> done) {
    Answer(std::move(done), store->Title());
}

void InProcessGameBackend::GetUserData(const std::vector<std::string>& keys,
                                       std::function<void(const UserData&)> done) {
    UserData data;
    if (entityId.empty())
        data.error = NotLoggedIn();
    else
        data = store->User(entityId, keys);
    Answer(std::move(done), std::move(data));
}

void InProcessGameBackend::CreateTicket(const std::string& queueName, const std::string& entity,
                                        const TicketAttributes& attributes, int giveUpSeconds,
                                        std::function<void(const TicketCreated&)> done) {
    Answer(std::move(done), store->CreateTicket(queueName, entity, attributes, giveUpSeconds));
}

void InProcessGameBackend::GetTicket(const std::string& queueName, const std::string& ticketId,
                                     std::function<void(const TicketState&)> done) {
    Answer(std::move(done), store->Ticket(queueName, ticketId));
}

void InProcessGameBackend::GetMatch(const std::string& queueName, const std::string& matchId,
                                    std::function<void(const Match&)> done) {
    Answer(std::move(done), store->FindMatch(queueName, matchId));
}

void InProcessGameBackend::CancelAllTickets(const std::string& queueName, const std::string& entity,
                                            std::function<void(const Cancelled&)> done) {
    Answer(std::move(done), store->CancelAll(queueName, entity));
}

int InProcessGameBackend::Pump() {
    std::vector<std::function<void()>> batch;
    // Swapping first lets a callback make new requests: their answers go into the emptied queue
    // and wait for the next Pump, instead of growing the vector being iterated. With two answers
    // queued that each trigger another request, this call returns 2 and the next one runs the
    // other two.
    batch.swap(queue);
    for (auto& call : batch) call();
    return static_cast<int>(batch.size());
}

}  // namespace gs
