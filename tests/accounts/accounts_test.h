// The accounts' tests on a data folder of their own: figures typed in yuan,
// dates as the operator types them, and prices and payments committed as
// the entry windows commit them.
#pragma once

#include <string>
#include <vector>

#include "delivery/delivery_test.h"
#include "money/calendar.h"
#include "money/money.h"
#include "money/payment_log.h"
#include "money/price_book.h"
#include "platform/page_layout.h"

namespace songhuo::testing {

inline Fen fen(const char* yuan) { return parseYuan(yuan).value(); }
inline Text gbk(const std::string& utf8) { return encodeGbk(utf8).value(); }
inline Date date(const std::string& text) { return parseDate(gbk(text)).value(); }

// Every text of the pages, a page each, the texts joined by "|".
inline std::vector<std::string> pageTexts(const std::vector<PageLayout>& pages) {
    std::vector<std::string> out;
    for (const PageLayout& page : pages) {
        std::string& texts = out.emplace_back();
        for (const PageItem& item : page.items) {
            if (item.kind == PageItem::Kind::Text) texts += item.text + "|";
        }
    }
    return out;
}

class AccountsFolderTest : public DeliveryTest {
protected:
    void price(const std::string& customer, const std::string& from, const char* yuan) {
        StagedFiles files = rt.stageFiles();
        stagePrice(files, dir.path(), gbk(customer), date(from), fen(yuan));
        ASSERT_EQ(files.commit(), std::nullopt);
    }
    void pay(const std::string& customer, const std::string& on, const char* yuan, const std::string& way = "现金",
             const std::string& remark = "") {
        StagedFiles files = rt.stageFiles();
        const PaymentEntry e{gbk(on), "2024-05-20 17:02:11", gbk(customer), fen(yuan), gbk(way), gbk(remark)};
        ASSERT_EQ(stagePaymentEntry(files, dir.path(), e), std::nullopt);
        ASSERT_EQ(files.commit(), std::nullopt);
    }
};

}  // namespace songhuo::testing
