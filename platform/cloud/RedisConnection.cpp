/*
 * Wraps one hiredis context and turns its replies into values that outlive the library's memory.
 * Append puts commands in the context's output buffer; Read flushes that buffer and waits for one
 * reply, so replies come back in the order the commands were appended. Command joins the two for a
 * single exchange, while ReadAvailable serves a caller that polls the socket itself and takes
 * whatever has arrived. A failed read closes the context, and later calls then report failure
 * until Open succeeds again.
 */
#include "platform/cloud/RedisConnection.h"

#include <hiredis/hiredis.h>
#include <poll.h>
#include <signal.h>
#include <sys/time.h>

#include <cerrno>
#include <mutex>

namespace gs {

namespace {

// Copies a reply, recursing into arrays, so that the caller can free the original at once. Text is
// taken by length because Redis strings may contain zero bytes. A reply type without a case here
// becomes NIL.
RedisReply Copy(const redisReply* reply) {
    RedisReply out;
    switch (reply->type) {
        case REDIS_REPLY_STRING:
            out.type = RedisReply::Type::STRING;
            out.text.assign(reply->str, reply->len);
            break;
        case REDIS_REPLY_STATUS:
            out.type = RedisReply::Type::STATUS;
            out.text.assign(reply->str, reply->len);
            break;
        case REDIS_REPLY_ERROR:
            out.type = RedisReply::Type::ERROR;
            out.text.assign(reply->str, reply->len);
            break;
        case REDIS_REPLY_INTEGER:
            out.type = RedisReply::Type::INTEGER;
            out.integer = reply->integer;
            break;
        case REDIS_REPLY_ARRAY:
            out.type = RedisReply::Type::ARRAY;
            out.elements.reserve(reply->elements);
            for (size_t i = 0; i < reply->elements; ++i) out.elements.push_back(Copy(reply->element[i]));
            break;
        default:
            out.type = RedisReply::Type::NIL;
            break;
    }
    return out;
}

// Splits milliseconds into whole seconds and the remaining microseconds: 1500 ms gives tv_sec 1
// and tv_usec 500000.
timeval ToTimeval(std::chrono::milliseconds timeout) {
    timeval tv;
    tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    return tv;
}

}  // namespace

RedisReply RedisReply::Lost(std::string why) {
    RedisReply reply;
    reply.type = Type::LOST;
    reply.text = std::move(why);
    return reply;
}

// An error without a space is returned whole, since find then yields npos and substr takes
// everything.
std::string RedisReply::ErrorCode() const {
    if (!IsError()) return {};
    if (type == Type::LOST) return "LOST";
    return text.substr(0, text.find(' '));
}

RedisConnection::~RedisConnection() {
    Close();
}

bool RedisConnection::Open(const RedisEndpoint& endpoint, std::chrono::milliseconds timeout,
                           std::string& error) {
    // A server that goes away must show as a failed write, not end the process.
    static std::once_flag ignorePipe;
    std::call_once(ignorePipe, [] { signal(SIGPIPE, SIG_IGN); });
    Close();
    const timeval tv = ToTimeval(timeout);
    context = endpoint.IsSocket() ? redisConnectUnixWithTimeout(endpoint.socketPath.c_str(), tv)
                                  : redisConnectWithTimeout(endpoint.host.c_str(), endpoint.port, tv);
    if (!context) {
        error = "out of memory";
        return false;
    }
    // A failed connect still returns a context that holds the reason, so the text is copied before
    // Close frees it.
    if (context->err) {
        error = context->errstr;
        Close();
        return false;
    }
    // The connect timeout covers only connecting. This one covers the socket's own reads and
    // writes, and the member is kept for the poll in Read.
    redisSetTimeout(context, tv);
    this->timeout = timeout;
    if (!endpoint.IsSocket()) redisEnableKeepAlive(context);
    return true;
}

bool RedisConnection::Authenticate(const std::string& user, const std::string& password, std::string& error) {
    const RedisReply reply = Command({"AUTH", user, password});
    if (reply.IsError()) {
        error = reply.text;
        return false;
    }
    return true;
}

bool RedisConnection::IsServing(std::string& error) {
    const RedisReply reply = Command({"PING"});
    if (reply.IsError()) {
        error = reply.text;
        return false;
    }
    return true;
}

void RedisConnection::Close() {
    if (context) redisFree(context);
    context = nullptr;
}

// Lengths are passed along so that arguments may hold spaces or zero bytes. hiredis formats them
// into its own buffer, so the pointers need to last only for this call.
bool RedisConnection::Append(const std::vector<std::string>& argv) {
    if (!context) return false;
    std::vector<const char*> pointers;
    std::vector<size_t> lengths;
    pointers.reserve(argv.size());
    lengths.reserve(argv.size());
    for (const std::string& arg : argv) {
        pointers.push_back(arg.data());
        lengths.push_back(arg.size());
    }
    return redisAppendCommandArgv(context, static_cast<int>(argv.size()), pointers.data(), lengths.data()) ==
           REDIS_OK;
}

bool RedisConnection::Flush() {
    if (!context) return false;
    int done = 0;
    // One write may send only part of the buffer; done is set once it is empty.
    while (!done)
        if (redisBufferWrite(context, &done) != REDIS_OK) return false;
    return true;
}

RedisReply RedisConnection::Read() {
    if (!context) return RedisReply::Lost("not connected");
    // Builds the reply before closing, because errstr lives in the context that Close frees. After
    // a poll timeout errstr is empty and `why` is used.
    const auto lost = [this](const char* why) {
        RedisReply reply = RedisReply::Lost(context->errstr[0] ? context->errstr : why);
        Close();
        return reply;
    };
    if (!Flush()) return lost("connection lost");
    // The reply is awaited with poll(), not a blocking read: a thread blocked in
    // read() on a local socket is also woken (for nothing) each time the server
    // takes a request off it, which costs the server a wake-up per request.
    void* raw = nullptr;
    while (true) {
        // The parser is asked before the socket: one read can bring in several pipelined replies,
        // and polling first would wait for bytes already held in the reader.
        if (redisGetReplyFromReader(context, &raw) != REDIS_OK) return lost("connection lost");
        if (raw) break;
        pollfd fd{context->fd, POLLIN, 0};
        // The timeout applies to each wait, so it starts again after a signal or a partial reply.
        const int ready = poll(&fd, 1, static_cast<int>(timeout.count()));
        if (ready < 0 && errno == EINTR) continue;
        // Closing here also keeps a late answer from being taken for the reply to the next
        // command.
        if (ready == 0) return lost("the server did not answer in time");
        if (ready < 0 || redisBufferRead(context) != REDIS_OK) return lost("connection lost");
    }
    RedisReply reply = Copy(static_cast<redisReply*>(raw));
    freeReplyObject(raw);
    return reply;
}

// A reply that has arrived only in part stays in the reader for the next call. Replies parsed
// before a failure remain in `out`.
bool RedisConnection::ReadAvailable(std::vector<RedisReply>& out) {
    if (!context || redisBufferRead(context) != REDIS_OK) {
        Close();
        return false;
    }
    while (true) {
        void* raw = nullptr;
        if (redisGetReplyFromReader(context, &raw) != REDIS_OK) {
            Close();
            return false;
        }
        if (!raw) return true;
        out.push_back(Copy(static_cast<redisReply*>(raw)));
        freeReplyObject(raw);
    }
}

// No earlier reply may be outstanding, or Read would return that one instead of this command's.
RedisReply RedisConnection::Command(const std::vector<std::string>& argv) {
    if (!Append(argv)) return RedisReply::Lost("not connected");
    return Read();
}

// The zero timeout makes poll return at once. A missing context counts as closed.
bool RedisConnection::HasClosedWhileIdle() const {
    if (!context) return true;
    pollfd fd{context->fd, POLLIN, 0};
    return poll(&fd, 1, 0) > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR));
}

int RedisConnection::Fd() const {
    return context ? context->fd : -1;
}

}  // namespace gs
