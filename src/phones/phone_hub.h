// The phones as the program holds them: the service that answers them on
// the program's thread, and, only while the operator has it on, the server
// with its thread and socket and the log of what it served. While it is off
// none of these exists: no thread, no socket, no file.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "phones/phone_files.h"
#include "phones/phone_server.h"
#include "phones/phone_service.h"

namespace songhuo {

class Runtime;

// The server's log: one line a request, 2027-01-03 14:55:27, the address it
// came from, the phone's name (- where none was known), the request's method
// and path (never its query, its body or a key), the status answered. UTF-8,
// a file a month: 手机/日志/<年月>.log in the data folder. It is the
// server's own record, not the books', and is appended to directly.
Path phoneLogPath(const Path& folder, const DateTime& now);
void logPhoneRequest(const Path& folder, const DateTime& now, const PhoneRequest& request,
                     const PhoneAnswer& answer);

class PhoneHub {
public:
    explicit PhoneHub(Runtime& rt);
    ~PhoneHub();
    PhoneHub(const PhoneHub&) = delete;
    PhoneHub& operator=(const PhoneHub&) = delete;

    PhoneService& service() { return inside_->service; }

    // Starts the server on the address and port; the message for the
    // operator (UTF-8) where it cannot. A server already running is
    // stopped first.
    std::optional<std::string> start(const std::string& address, int port, PhoneServerLimits limits = {});
    void stop();
    bool running() const { return server_ != nullptr; }
    int port() const { return server_ ? server_->port() : 0; }
    std::size_t connections() const { return server_ ? server_->connections() : 0; }

private:
    struct Inside {
        explicit Inside(Runtime& rt) : rt(rt), service(rt) {}
        Runtime& rt;
        PhoneService service;
    };
    // Held by the requests handed to the program's thread only weakly: one
    // that comes after the hub has gone is dropped.
    std::shared_ptr<Inside> inside_;
    std::unique_ptr<PhoneServer> server_;
};

// The hub of the runtime, made on first use, telling the main window of
// each phone's delivery.
PhoneHub& phoneHub(Runtime& rt);

}  // namespace songhuo
