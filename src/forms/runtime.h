// The runtime services as the operations use them: controls, focus, message
// boxes, clock, screen and run directory through the host, in GBK texts; the
// file services through one StagedFiles per operation; and what outlives a
// single operation: the globals, and the lists the customer boxes offer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "forms/host.h"
#include "platform/disk.h"
#include "platform/staged_files.h"
#include "platform/text.h"

namespace songhuo {

struct ImportPreview;
class KeptAccounts;
class KeptRegistry;
class LedgerListing;
class NameIndex;
class PhoneHub;

int yearOf(const DateTime& t);
int monthOf(const DateTime& t);  // 1 to 12
int dayOf(const DateTime& t);    // 1 to 31
// "2024年3月5日 14:03:09"
Text dateTimeToText(const DateTime& t);

// The globals: empty or 0 at start, alive until the program ends.
struct Globals {
    Path vipIniPath;               // the member registry, set once at start-up
    std::int32_t ledgerFileNo = 0; // the file number of the latest points-log append
    Text memberLookup;             // the latest duplicate-card lookup
    Text storedPassword;           // the administrator password entry last read

    // The delivery this program recorded last, as its log line names it:
    // the one 送货单… prints. Nothing before the first.
    struct Delivery {
        Text date, time, customer, quantity;
    };
    std::optional<Delivery> lastDelivery;

    // The main window's box 收回 (program/deliver.cpp): whether it holds a
    // count the operator typed there, which it keeps, rather than the
    // quantity it follows; and whether the program is just now setting it
    // to the quantity, which is no typing of the operator's.
    struct ReturnedBox {
        bool typed = false;
        bool following = false;
    };
    ReturnedBox returnedBox;

    // Whose figures the main window shows, so that an entry booked while
    // they show (a phone's) is shown there at once instead of leaving them
    // as they were: the customer whose ledger the details box shows, or the
    // day file it shows; the customer and month of the totals beside it; the
    // customer the owed label tells of. Empty where it shows none.
    struct MainShown {
        Text ledgerOf;
        Text dayFileMonth, dayFileDay;
        Text totalsOf, totalsMonth;
        Text owedOf;
    };
    MainShown mainShown;
};

class Runtime {
public:
    explicit Runtime(Host& host, Disk& disk = systemDisk());
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Host& host() { return host_; }

    // The text of an edit box or the caption of a label, as GBK. Nothing where
    // it holds a character that code page 936 lacks.
    std::optional<Text> getText(ControlId control) const;
    void setText(ControlId control, const Text& text);
    void setFocus(ControlId control) { host_.setFocus(control); }
    void showMessage(const Text& text, int style, const Text& title);

    DateTime now() const { return host_.now(); }
    int screenHeight() const { return host_.screenHeight(); }
    Path runDirectory() const { return host_.runDirectory(); }

    // The file services of one operation, on the run directory.
    StagedFiles stageFiles() { return StagedFiles(runDirectory(), *disk_); }
    // Where the bytes of other files (the backups) reach the disk.
    Disk& disk() { return *disk_; }

    Globals globals;

    // The customers and cards that the customer box offers (lookup/): made
    // at start-up from the data folder, then told of each new ledger and
    // card by the operation that saved it. None before start-up has made it.
    std::shared_ptr<NameIndex> names;
    // The data folder's ledgers as the list last took them (delivery/customer_box.h).
    std::shared_ptr<LedgerListing> ledgers;
    // What the accounts' files held when an operation last read them,
    // checked against the files by each operation that uses it
    // (accounts/kept_accounts.h). None before the first.
    std::shared_ptr<KeptAccounts> accounts;
    // What vip.ini held when a registration last read or wrote it, checked
    // against the file by the next (membership/kept_registry.h). None
    // before the first.
    std::shared_ptr<KeptRegistry> registry;
    // The spreadsheet's rows that 导入…'s preview shows, while it is open
    // (import/import_window.h).
    std::shared_ptr<ImportPreview> importPreview;
    // The paired phones and, while it is on, their server (phones/). None
    // until the server is first turned on or 手机… first opens.
    std::shared_ptr<PhoneHub> phones;

    // Set while an operation runs for a paired phone rather than for the
    // counter (phones/): the phone's name, which a delivery's line in the
    // log ends with, and what the operation stages with its own commit (the
    // id the phone sent, so that a request sent twice books once). Nothing
    // at the counter.
    struct ForPhone {
        Text device;
        std::function<void(StagedFiles&)> stageWithCommit;
    };
    std::optional<ForPhone> forPhone;

private:
    Host& host_;
    Disk* disk_;
};

}  // namespace songhuo
