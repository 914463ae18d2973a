#include "phones/phone_hub.h"

#include <fstream>

#include "accounts/operations.h"
#include "delivery/customer_box.h"
#include "delivery/delivery_files.h"
#include "delivery/delivery_log.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "platform/file_system.h"

namespace songhuo {

Path phoneLogPath(const Path& folder, const DateTime& now) {
    return phonesFolder(folder) / pathFromUtf8("日志") /
           pathFromUtf8(std::to_string(now.year) + "年" + std::to_string(now.month) + "月.log");
}

void logPhoneRequest(const Path& folder, const DateTime& now, const PhoneRequest& request,
                     const PhoneAnswer& answer) {
    const Path path = phoneLogPath(folder, now);
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream log(path, std::ios::binary | std::ios::app);
    const std::string target = request.target.substr(0, request.target.find('?'));
    // What the client chose (its method and path) is cut short and kept to
    // printable ASCII, so that a line stays one line.
    auto printable = [](std::string s) {
        if (s.size() > 200) s.resize(200);
        for (char& c : s) {
            if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) c = '?';
        }
        return s;
    };
    log << decodeGbk(logTimeText(now)) << ' ' << request.peer << ' ' << (answer.device.empty() ? "-" : answer.device)
        << ' ' << printable(request.method) << ' ' << printable(target) << ' ' << answer.status << "\r\n";
}

PhoneHub::PhoneHub(Runtime& rt) : inside_(std::make_shared<Inside>(rt)) {}

PhoneHub::~PhoneHub() { stop(); }

void PhoneHub::stop() { server_.reset(); }

std::optional<std::string> PhoneHub::start(const std::string& address, int port, PhoneServerLimits limits) {
    stop();
    Host& host = inside_->rt.host();
    std::weak_ptr<Inside> weak = inside_;
    auto handler = [&host, weak](PhoneRequest request, PhoneServer::Reply reply) {
        host.runAmongEvents([weak, request = std::move(request), reply = std::move(reply)] {
            std::shared_ptr<Inside> inside = weak.lock();
            if (!inside) return;
            // Run among the events of an operation that holds the folder's
            // lock (its message box waiting to be answered): asked again
            // shortly, once it has let go.
            if (StagedFiles::lockHeldOnThisThread()) {
                PhoneAnswer notYet;
                notYet.status = 0;
                return reply(std::move(notYet));
            }
            const PhoneAnswer answer = inside->service.answer(request);
            logPhoneRequest(inside->rt.runDirectory(), inside->rt.now(), request, answer);
            reply(answer);
        });
    };
    auto started = PhoneServer::start(address, port, std::move(handler), limits);
    if (auto* message = std::get_if<std::string>(&started)) return *message;
    server_ = std::move(std::get<std::unique_ptr<PhoneServer>>(started));
    return std::nullopt;
}

namespace {

namespace m = main_window;

// What the main window shows of the customer or the day a phone booked
// for is read again from the files, as they now stand: the day total box
// (the day of the date boxes), the ledger or the day file in the details
// box, the customer's totals beside it and the owed label. Nothing the
// operator types in is touched. The customer boxes' lists know a new
// customer already, through the list of names both share; a list up under a
// box is offered again with it, and the main window's 新客户 hint follows.
void showInMainWindow(Runtime& rt, const PhoneEntry& e) {
    const Globals::MainShown shown = rt.globals.mainShown;
    const Path folder = rt.runDirectory();
    {
        StagedFiles files = rt.stageFiles();
        const std::optional<Path> ledger = customerLedgerPath(folder, e.customer);
        const Path dayFile = dayFilePath(folder, e.yearMonth, e.day);
        if (e.delivery && rt.getText(m::编辑框15) == e.yearMonth && rt.getText(m::编辑框16) == e.day) {
            rt.setText(m::编辑框17, files.readIniItem(dayFile, dayTotalSection(), totalKey()));
        }
        if (ledger && shown.ledgerOf == e.customer) rt.setText(m::编辑框5, wholeFileText(files, *ledger));
        if (e.delivery && shown.dayFileMonth == e.yearMonth && shown.dayFileDay == e.day) {
            rt.setText(m::编辑框5, wholeFileText(files, dayFile));
        }
        if (ledger && e.delivery && shown.totalsOf == e.customer) {
            rt.setText(m::编辑框3, files.readIniItem(*ledger, monthTotalSection(), shown.totalsMonth));
            rt.setText(m::编辑框4, files.readIniItem(*ledger, runningTotalSection(), totalKey()));
        }
    }
    if (shown.owedOf == e.customer) showOwed(rt, e.customer, owedToday(rt, e.customer));
    if (e.newCustomer) {
        for (ControlId box : {m::编辑框1, payment_window::编辑框1, price_window::编辑框1, container_window::编辑框1,
                              ticket_window::编辑框1}) {
            offerJoinedCustomer(rt, box, e.customer);
        }
        showNewCustomerHint(rt);
    }
}

}  // namespace

PhoneHub& phoneHub(Runtime& rt) {
    if (!rt.phones) {
        rt.phones = std::make_shared<PhoneHub>(rt);
        rt.phones->service().onBooked = [&rt](const PhoneEntry& e) { showInMainWindow(rt, e); };
    }
    return *rt.phones;
}

}  // namespace songhuo
