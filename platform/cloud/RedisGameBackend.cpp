/*
 * Turns each backend request into one server function call and its reply into a typed result. The
 * request methods build the argument list and pass it to Call, which sends it through `link`. The
 * reply is parsed on the link's thread, and the result waits in `callbacks` until Pump hands it to
 * the caller's `done`. A successful login stores the device and entity ids under `mutex`;
 * GetAccountInfo and GetUserData read them and answer NotAuthenticated until then.
 */
#include "platform/cloud/RedisGameBackend.h"

#include <utility>

namespace gs {

namespace {

// The braces form a Redis Cluster hash tag: only the text inside them picks the slot, so keys with
// the same tag stay together. Queue "duel" gives "gs:mm:{duel}".
std::string QueueKey(const std::string& queue) {
    return "gs:mm:{" + queue + "}";
}

// The texts of an array reply (an error when it has another shape).
bool Texts(const RedisReply& reply, std::vector<std::string>& out) {
    if (reply.type != RedisReply::Type::ARRAY) return false;
    for (const RedisReply& element : reply.elements) {
        // Texts read before the odd element stay in `out`, so a caller that passes its own result
        // must clear it on failure, as GetMatch does. An empty array succeeds and adds nothing.
        if (element.type != RedisReply::Type::STRING) return false;
        out.push_back(element.text);
    }
    return true;
}

// The key, value, ... of an array reply as a map.
bool Pairs(const RedisReply& reply, std::map<std::string, std::string>& out) {
    std::vector<std::string> texts;
    // An odd count means a key without a value, so the whole answer is refused and `out` stays
    // untouched.
    if (!Texts(reply, texts) || texts.size() % 2 != 0) return false;
    // The reply a, 1, b, 2 becomes {a: 1, b: 2}. When a key comes twice, the later value wins.
    for (size_t i = 0; i + 1 < texts.size(); i += 2) out[texts[i]] = texts[i + 1];
    return true;
}

GameBackend::Error WrongShape() {
    return {"ServerError", "an answer of the wrong shape"};
}

}  // namespace

RedisGameBackend::RedisGameBackend(RedisEndpoint endpoint, CloudCredentials credentials)
    : link(std::move(endpoint), credentials.user, credentials.password) {
    // Start only launches the thread, so the constructor returns before there is a connection.
    // Requests made meanwhile are queued by the link.
    link.Start();
}

RedisGameBackend::~RedisGameBackend() {
    // The reply handlers hold `this` and use `mutex`, the ids and `callbacks`. Stop joins the
    // thread and answers what is left, so no handler runs once the members start to be destroyed.
    link.Stop();
}

GameBackend::Error RedisGameBackend::ErrorOf(const RedisReply& reply) {
    const std::string code = reply.ErrorCode();
    // The text after the first space is the report: "GSBUSY try later" gives "try later". A text
    // without a space is kept whole.
    const size_t space = reply.text.find(' ');
    const std::string report = space == std::string::npos ? reply.text : reply.text.substr(space + 1);
    if (code == "LOST") return {"ServiceUnavailable", reply.text};
    if (code == "GSREFUSED") return {"InvalidRequest", report};
    if (code == "GSNOACCOUNT") return {"AccountNotFound", report};
    if (code == "GSBUSY") return {"Busy", report};
    if (code == "GSNOTICKET" || code == "GSNOMATCH") return {"NotFound", report};
    // These are Redis's own codes for a missing permission, a wrong password and a missing login.
    // The whole text is kept, code included.
    if (code == "NOPERM" || code == "WRONGPASS" || code == "NOAUTH") return {"NotAuthorized", reply.text};
    return {"ServerError", reply.text};
}

// `parse` sees only replies that are not errors, so it needs to check no more than their shape. It
// runs on the link's thread, and may set `result.error` itself.
template <class T, class Parse>
void RedisGameBackend::Call(std::vector<std::string> argv, std::function<void(const T&)> done, Parse parse) {
    link.Send(std::move(argv), [this, done = std::move(done), parse](const RedisReply& reply) mutable {
        T result;
        if (reply.IsError())
            result.error = ErrorOf(reply);
        else
            parse(reply, result);
        // The reply is parsed even when `done` is empty, so a login without a handler still stores
        // its ids.
        if (done) callbacks.Post([done = std::move(done), result = std::move(result)] { done(result); });
    });
}

void RedisGameBackend::LoginWithDevice(const std::string& device, bool createAccount,
                                       std::function<void(const LoginResult&)> done) {
    // FCALL takes the function's name, the number of keys, the keys and then the arguments. Device
    // "d1" with createAccount sends: gs_login, 2, gs:dev:{d1}, gs:clock, d1, 1.
    Call<LoginResult>(
        {"FCALL", "gs_login", "2", "gs:dev:{" + device + "}", "gs:clock", device, createAccount ? "1" : "0"},
        std::move(done), [this, device](const RedisReply& reply, LoginResult& result) {
            std::vector<std::string> texts;
            if (!Texts(reply, texts) || texts.size() < 3) {
                result.error = WrongShape();
                return;
            }
            result.playerId = texts[0];
            result.entityId = texts[1];
            result.newlyCreated = texts[2] == "1";
            // This runs on the link's thread while other methods may read the ids. They are set
            // before the result is posted, so `done` can already ask for account or user data. A
            // failed login leaves the earlier ids in place.
            std::lock_guard lock(mutex);
            deviceId = device;
            entityId = result.entityId;
        });
}

void RedisGameBackend::GetAccountInfo(std::function<void(const AccountInfo&)> done) {
    std::string device;
    {
        std::lock_guard lock(mutex);
        device = deviceId;
    }
    // The refusal also goes through the queue, so `done` runs from Pump here too and not inside
    // this call.
    if (device.empty()) {
        AccountInfo info;
        info.error = Error{"NotAuthenticated", "no device is logged in"};
        if (done) callbacks.Post([done = std::move(done), info] { done(info); });
        return;
    }
    // FCALL_RO runs only functions that are declared free of writes.
    Call<AccountInfo>({"FCALL_RO", "gs_account_info", "1", "gs:dev:{" + device + "}", device},
                      std::move(done), [](const RedisReply& reply, AccountInfo& info) {
                          std::vector<std::string> texts;
                          if (!Texts(reply, texts) || texts.size() < 4) {
                              info.error = WrongShape();
                              return;
                          }
                          info.playerId = texts[0];
                          info.entityId = texts[1];
                          info.displayName = texts[3];
                      });
}

void RedisGameBackend::GetTitleData(std::function<void(const TitleData&)> done) {
    Call<TitleData>({"FCALL_RO", "gs_title_data", "1", "gsconf:title"}, std::move(done),
                    [](const RedisReply& reply, TitleData& data) {
                        if (!Pairs(reply, data.values)) data.error = WrongShape();
                    });
}

void RedisGameBackend::GetUserData(const std::vector<std::string>& keys,
                                   std::function<void(const UserData&)> done) {
    std::string entity;
    {
        std::lock_guard lock(mutex);
        entity = entityId;
    }
    if (entity.empty()) {
        UserData data;
        data.error = Error{"NotAuthenticated", "no device is logged in"};
        if (done) callbacks.Post([done = std::move(done), data] { done(data); });
        return;
    }
    std::vector<std::string> argv{"FCALL_RO", "gs_user_data", "1", "gs:ud:{" + entity + "}", entity};
    // The wanted keys follow the entity as plain arguments: entity "e1" with keys level and wins
    // ends in gs:ud:{e1}, e1, level, wins.
    argv.insert(argv.end(), keys.begin(), keys.end());
    Call<UserData>(std::move(argv), std::move(done), [](const RedisReply& reply, UserData& data) {
        if (!Pairs(reply, data.values)) data.error = WrongShape();
    });
}

void RedisGameBackend::CreateTicket(const std::string& queue, const std::string& entity,
                                    const TicketAttributes& attributes, int giveUpSeconds,
                                    std::function<void(const TicketCreated&)> done) {
    // A missing match key is sent as an empty text, which keeps the later arguments in their
    // places. The server therefore can't tell it from an empty key.
    Call<TicketCreated>(
        {"FCALL", "gs_mm_create", "1", QueueKey(queue), queue, entity, attributes.matchKey.value_or(""),
         std::to_string(attributes.playerCount), std::to_string(giveUpSeconds)},
        std::move(done), [](const RedisReply& reply, TicketCreated& created) {
            if (reply.type != RedisReply::Type::STRING) {
                created.error = WrongShape();
                return;
            }
            created.ticketId = reply.text;
        });
}

void RedisGameBackend::GetTicket(const std::string& queue, const std::string& ticketId,
                                 std::function<void(const TicketState&)> done) {
    Call<TicketState>({"FCALL", "gs_mm_get", "1", QueueKey(queue), queue, ticketId}, std::move(done),
                      [](const RedisReply& reply, TicketState& state) {
                          std::vector<std::string> texts;
                          // Exactly three texts are accepted here, while login and account info
                          // allow extra ones at the end.
                          if (!Texts(reply, texts) || texts.size() != 3) {
                              state.error = WrongShape();
                              return;
                          }
                          state.status = texts[0];
                          state.matchId = texts[1];
                          state.cancellationReason = texts[2];
                      });
}

void RedisGameBackend::GetMatch(const std::string& queue, const std::string& matchId,
                                std::function<void(const Match&)> done) {
    // The reply lists only the members, so the id is captured from the request and put into the
    // result.
    Call<Match>({"FCALL_RO", "gs_mm_match", "1", QueueKey(queue), queue, matchId}, std::move(done),
                [matchId](const RedisReply& reply, Match& match) {
                    if (!Texts(reply, match.members)) {
                        match.members.clear();
                        match.error = WrongShape();
                        return;
                    }
                    match.matchId = matchId;
                });
}

void RedisGameBackend::CancelAllTickets(const std::string& queue, const std::string& entity,
                                        std::function<void(const Cancelled&)> done) {
    Call<Cancelled>({"FCALL", "gs_mm_cancel_all", "1", QueueKey(queue), queue, entity}, std::move(done),
                    [](const RedisReply& reply, Cancelled& cancelled) {
                        cancelled.tickets = static_cast<int>(reply.integer);
                    });
}

int RedisGameBackend::Pump() {
    // Results posted by Call wait until this runs, so a client has to keep calling it to get its
    // answers.
    return callbacks.Pump();
}

}  // namespace gs
