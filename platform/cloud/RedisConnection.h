#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/cloud/RedisEndpoint.h"

struct redisContext;

namespace gs {

// One reply of the server, copied out of the client library.
struct RedisReply {
    enum class Type { LOST, STRING, ARRAY, INTEGER, NIL, STATUS, ERROR };

    Type type = Type::LOST;
    // The text of a string, status or error reply; for a lost reply, why it was lost.
    std::string text;
    long long integer = 0;
    std::vector<RedisReply> elements;

    // A reply that never came: the connection failed first.
    static RedisReply Lost(std::string why);
    // The server refused the command, or the connection failed.
    bool IsError() const { return type == Type::ERROR || type == Type::LOST; }
    // The error's first word ("NOPERM", "GSREFUSED"), or empty.
    std::string ErrorCode() const;
};

// A blocking connection to the server through the hiredis client library, for
// one thread at a time. Every read and write gives up after the timeout, so a
// server that stops answering shows as a failed connection.
class RedisConnection {
public:
    RedisConnection() = default;
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    // Connects; false with the reason when it cannot.
    bool Open(const RedisEndpoint& endpoint, std::chrono::milliseconds timeout, std::string& error);
    // Authenticates as `user`; false with the server's reason.
    bool Authenticate(const std::string& user, const std::string& password, std::string& error);
    // True when the server serves commands; false with its reason, as while a
    // server that has just started still loads its data (it accepts connections,
    // logins and subscriptions then, but refuses reads and writes with LOADING).
    bool IsServing(std::string& error);
    void Close();
    bool IsOpen() const { return context != nullptr; }

    // Sends one command and waits for its reply.
    RedisReply Command(const std::vector<std::string>& argv);
    // Queues a command to send with the next Flush or Read (pipelining).
    bool Append(const std::vector<std::string>& argv);
    // Sends what is queued without waiting.
    bool Flush();
    // Waits for the next reply.
    RedisReply Read();
    // Reads once from the socket (which poll() found readable) and adds every
    // complete reply to `out`; false when the connection failed.
    bool ReadAvailable(std::vector<RedisReply>& out);
    // The socket, for poll().
    int Fd() const;
    // True when a connection that waits for no reply has something to read,
    // which can only be its end (the server closed it or went away).
    bool HasClosedWhileIdle() const;

private:
    redisContext* context = nullptr;
    // How long a read or write waits.
    std::chrono::milliseconds timeout{0};
};

}  // namespace gs
