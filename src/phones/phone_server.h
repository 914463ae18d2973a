// The phones' HTTP server: the listening socket, the parsing of requests and
// the connections, all on one thread of its own (Boost.Beast over Asio).
// It answers nothing itself: each request whole goes to the handler, which
// hands it to the program's thread and replies from there. Bounds on
// everything a client controls, so that no client can hold the program still
// or grow its memory: the headers (8 KiB), the body (64 KiB), the time to
// send a request once begun and to take an answer (10 s each), the time a
// connection may wait idle (15 s), and the connections at once (48; past
// that the one idle longest is closed for the newcomer).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "phones/phone_service.h"

namespace songhuo {

struct PhoneServerLimits {
    std::size_t headerBytes = 8 * 1024;
    std::size_t bodyBytes = 64 * 1024;
    int requestSeconds = 10;
    int idleSeconds = 15;
    std::size_t connections = 48;
};

class PhoneServer {
public:
    // Called on the server's thread with each request; reply may be called
    // once, from any thread, and after the server has gone it does nothing.
    // An answer of status 0 is none: the server asks the handler again with
    // the same request a moment later.
    using Reply = std::function<void(PhoneAnswer)>;
    using Handler = std::function<void(PhoneRequest, Reply)>;

    // Listens on the address (one of this computer's, 127.0.0.1 in tests)
    // and port (0: one the system picks); the message for the operator
    // where it cannot.
    static std::variant<std::unique_ptr<PhoneServer>, std::string> start(const std::string& address, int port,
                                                                          Handler handler,
                                                                          PhoneServerLimits limits = {});
    // Stops listening, closes every connection, ends the thread.
    ~PhoneServer();
    PhoneServer(const PhoneServer&) = delete;
    PhoneServer& operator=(const PhoneServer&) = delete;

    int port() const;
    // Connections open now.
    std::size_t connections() const;

    struct Inside;

private:
    explicit PhoneServer(std::shared_ptr<Inside> inside) : inside_(std::move(inside)) {}
    std::shared_ptr<Inside> inside_;
};

}  // namespace songhuo
