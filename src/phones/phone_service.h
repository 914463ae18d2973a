// What the program answers a phone, on the program's own thread, one request
// after another as clicks come: the pairing, the check of a device's key and
// role, and the operations, each the counter's own (docs/phones.md is the
// interface). The server (phone_server.h) only carries requests here and
// answers back; nothing here knows of sockets.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "phones/json.h"
#include "phones/phone_files.h"
#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

class Runtime;

struct PhoneRequest {
    std::string method;  // GET, POST
    std::string target;  // /api/customer?name=%E4%B8%9C...
    std::string key;     // the X-Songhuo-Key header; empty where none came
    std::string body;    // UTF-8 JSON
    std::string peer;    // the address it came from
};

struct PhoneAnswer {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    // For the server's log: the phone's name (UTF-8), empty where no phone
    // was known.
    std::string device;
};

// The page's own files, built into the program: /, /app.js, /app.css,
// /icon.svg. Nothing where the path is none of them.
struct PageFile {
    std::string_view path, contentType, bytes;
};
std::optional<PageFile> pageFile(std::string_view path);

// One-time pairing tokens live this long.
inline constexpr std::int64_t kPairingTokenSeconds = 5 * 60;
// A wrong token more often than this within a minute from one address, and
// that address may not try again for kPairingPauseSeconds.
inline constexpr int kWrongTokensAllowed = 5;
inline constexpr std::int64_t kPairingPauseSeconds = 5 * 60;

// What the main window shows of an entry a phone booked: a delivery (or a
// payment) of the customer, on the day; newCustomer where the delivery made
// the customer's ledger, the first of that name.
struct PhoneEntry {
    bool delivery = true;
    Text yearMonth, day, customer;
    bool newCustomer = false;
};

class PhoneService {
public:
    explicit PhoneService(Runtime& rt) : rt_(rt) {}

    PhoneAnswer answer(const PhoneRequest& request);

    // A new pairing token for the QR code; the one before it is void.
    std::string newPairingToken();
    const std::string& pairingToken() const { return token_; }

    std::vector<PairedPhone> phones();
    // Approves (a role) or revokes the phone; a refusal or a failed save as
    // the message for the operator.
    std::optional<Text> setRole(const std::string& keyHash, PhoneRole role);

    // Told of each delivery and payment a phone booked, so that the main
    // window shows it.
    std::function<void(const PhoneEntry&)> onBooked;
    // Told whenever the list of phones changed (a phone paired).
    std::function<void()> onPhonesChanged;

private:
    PhoneAnswer pair(const PhoneRequest& request);
    PhoneAnswer withPhone(const PhoneRequest& request, const PairedPhone& phone);
    PhoneAnswer delivery(const PairedPhone& phone, const std::map<std::string, std::string>& fields);
    PhoneAnswer payment(const PairedPhone& phone, const std::map<std::string, std::string>& fields);
    // What a delivery and a payment check first, alike: the id, the answer
    // already given to it, the stamp. Either the answer to give at once, or
    // the stamp to book by.
    std::variant<PhoneAnswer, DateTime> entryStamp(const std::map<std::string, std::string>& fields,
                                                   const std::string& id, const DateTime& now);
    // What the desk's booking of a phone's entry commits with it: the id's
    // line (so that the entry sent again is not booked twice) and the
    // phone's last word.
    void bookFor(Runtime& desk, const PairedPhone& phone, const Path& folder, const std::string& id,
                 const DateTime& now);
    // The answer given to the entry, kept under its id once it is booked.
    void keepAnswer(const Path& folder, const std::string& id, const JsonObject& kept, const DateTime& now);
    PhoneAnswer customers(const std::map<std::string, std::string>& query);
    PhoneAnswer customer(const std::map<std::string, std::string>& query);
    PhoneAnswer today(const PairedPhone& phone);
    PhoneAnswer totals();
    PhoneAnswer receivables(const std::map<std::string, std::string>& query);
    PhoneAnswer statement(const std::map<std::string, std::string>& query);

    // A 200 answer of these fields and the program's clock.
    PhoneAnswer ok(JsonObject fields);
    // A refusal with the counter's message, naming the box at fault.
    PhoneAnswer refused(const std::string& messageUtf8, std::string_view box);
    void spoke(StagedFiles& files, const PairedPhone& phone);
    bool pausedForWrongTokens(const std::string& peer, std::int64_t now);

    Runtime& rt_;
    std::string token_;
    std::int64_t tokenIssued_ = 0;
    std::map<std::string, std::deque<std::int64_t>> wrongTokens_;  // by address, their times
    std::map<std::string, std::int64_t> pausedUntil_;
};

}  // namespace songhuo
