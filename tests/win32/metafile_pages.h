// Pages drawn as a printer's spooler gets them, read back: each sheet into
// an enhanced metafile the size of its page, and the texts of the metafile's
// text records, in the order drawn.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/page_layout.h"
#include "win32/delivery_note_window.h"
#include "win32/printed_pages.h"
#include "win32/wide_text.h"

namespace songhuo::testing {

// A metafile to draw a page on, in the screen's resolution.
inline HDC newMetafileFor(const PageLayout& page) {
    HDC screen = GetDC(nullptr);
    const RECT frame{0, 0, static_cast<LONG>(page.width * 100), static_cast<LONG>(page.height * 100)};  // 0.01 mm
    HDC dc = CreateEnhMetaFileW(screen, nullptr, &frame, nullptr);
    ReleaseDC(nullptr, screen);
    return dc;
}

// The texts the metafile's drawing puts out, one a line; the metafile is
// closed and deleted.
inline std::string textsOfMetafile(HDC dc) {
    HENHMETAFILE drawing = CloseEnhMetaFile(dc);
    std::string texts;
    EnumEnhMetaFile(
        nullptr, drawing,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM out) -> int {
            if (record->iType == EMR_EXTTEXTOUTW) {
                const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
                const auto* chars =
                    reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
                *reinterpret_cast<std::string*>(out) += narrow(std::wstring(chars, text->emrtext.nChars)) + "\n";
            }
            return 1;
        },
        &texts, nullptr);
    DeleteEnhMetaFile(drawing);
    return texts;
}

// The texts the page's own drawing puts on a device.
inline std::string metafileTexts(const PageLayout& page) {
    HDC dc = newMetafileFor(page);
    drawPage(dc, page, GetDeviceCaps(dc, LOGPIXELSX) / 25.4, {0, 0});
    return textsOfMetafile(dc);
}

// Sheets that are metafiles, one for each page drawn: what was drawn on each
// sheet finished (texts), and where they give out (failAt: the sheet of that
// number, from 1, cannot be had; 0: none fails).
class MetafileSheets : public Sheets {
public:
    explicit MetafileSheets(std::vector<PageLayout> pages, std::size_t failAt = 0)
        : pages_(std::move(pages)), failAt_(failAt) {}
    HDC next() override {
        ++asked;
        if (asked == failAt_ || asked > pages_.size()) return nullptr;
        return newMetafileFor(pages_[asked - 1]);
    }
    bool finish(HDC dc) override {
        texts.push_back(textsOfMetafile(dc));
        return true;
    }

    std::size_t asked = 0;
    std::vector<std::string> texts;

private:
    std::vector<PageLayout> pages_;
    std::size_t failAt_;
};

// The pages as the print job draws them, each sheet's texts.
inline std::vector<std::string> printedTexts(const std::vector<PageLayout>& pages) {
    MetafileSheets sheets(pages);
    drawPages(sheets, pages, nullptr);
    return sheets.texts;
}

}  // namespace songhuo::testing
