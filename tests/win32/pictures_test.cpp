// The pictures for the customer's phone as the Win32 program draws them:
// the worked example's statement and note drawn as the printer's sheets are,
// every text the printed page has read back from the picture's drawing, in
// its place on the pixels and nothing elsewhere; the PNG and the
// clipboard's bitmap read back pixel for pixel.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "accounts/delivery_note.h"
#include "accounts/operations.h"
#include "forms/memory_host.h"
#include "forms/runtime.h"
#include "metafile_pages.h"
#include "accounts/report_window_state.h"
#include "support/files.h"
#include "win32/page_picture.h"

namespace songhuo {
namespace {

using namespace songhuo::testing;

// The texts a drawing of the pages puts out, in turn, on a metafile the
// picture's size.
std::string pictureTexts(const std::vector<PageLayout>& pages) {
    const PicturePlan plan = picturePlan(pages);
    HDC screen = GetDC(nullptr);
    const double mmPerPixel = 25.4 / GetDeviceCaps(screen, LOGPIXELSX);
    const RECT frame{0, 0, static_cast<LONG>(plan.width * mmPerPixel * 100), static_cast<LONG>(plan.height * mmPerPixel * 100)};
    HDC dc = CreateEnhMetaFileW(screen, nullptr, &frame, nullptr);
    ReleaseDC(nullptr, screen);
    drawPictureOn(dc, pages, plan);
    return textsOfMetafile(dc);
}

// The texts of the pages as laid out, one a line, the empty ones left out.
std::string layoutTexts(const std::vector<PageLayout>& pages) {
    std::string texts;
    for (const PageLayout& page : pages) {
        for (const PageItem& item : page.items) {
            if (item.kind == PageItem::Kind::Text && !item.text.empty()) texts += item.text + "\n";
        }
    }
    return texts;
}

// Every item of the pages must show where the layout puts it, and nothing
// elsewhere: each text has dark pixels in its box, and every dark pixel of
// the picture lies in an item's box (a little wider, for the glyphs' and
// lines' edges).
void expectInkInPlace(const GreyPicture& picture, const std::vector<PageLayout>& pages) {
    const PicturePlan plan = picturePlan(pages);
    std::vector<bool> inItem(picture.pixels.size(), false);
    auto dark = [&](int x, int y) { return picture.pixels[static_cast<std::size_t>(y * picture.width + x)] < 128; };
    int texts = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        for (const PageItem& item : pages[p].items) {
            const double grow = item.kind == PageItem::Kind::Line ? item.lineWidth * plan.pixelsPerMm + 2 : 2;
            const int left = std::max(0, static_cast<int>(item.x * plan.pixelsPerMm - grow));
            const int right = std::min(picture.width, static_cast<int>((item.x + item.width) * plan.pixelsPerMm + grow) + 1);
            const int top = std::max(0, static_cast<int>(plan.tops[p] + item.y * plan.pixelsPerMm - grow));
            const int bottom =
                std::min(picture.height, static_cast<int>(plan.tops[p] + (item.y + item.height) * plan.pixelsPerMm + grow) + 1);
            bool inked = false;
            for (int y = top; y < bottom; ++y) {
                for (int x = left; x < right; ++x) {
                    inItem[static_cast<std::size_t>(y * picture.width + x)] = true;
                    inked = inked || dark(x, y);
                }
            }
            if (item.kind == PageItem::Kind::Text && !item.text.empty()) {
                ++texts;
                EXPECT_TRUE(inked) << "no ink for " << item.text;
            }
        }
    }
    EXPECT_GT(texts, 0);
    int astray = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) astray += dark(x, y) && !inItem[static_cast<std::size_t>(y * picture.width + x)];
    }
    EXPECT_EQ(astray, 0) << "dark pixels outside every item";
}

// The pixels of an 8-bit grey PNG as pngOf writes it: one IDAT, each row's
// filter "up".
std::vector<unsigned char> pixelsOfPng(const std::string& png, int width, int height) {
    const std::size_t idat = png.find("IDAT");
    if (idat == std::string::npos || idat < 4) return {};
    const auto* at = reinterpret_cast<const unsigned char*>(png.data()) + idat - 4;
    const uLong packed = static_cast<uLong>(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3];
    const auto row = static_cast<std::size_t>(width) + 1;
    std::vector<unsigned char> rows(row * static_cast<std::size_t>(height));
    uLongf size = static_cast<uLongf>(rows.size());
    if (uncompress(rows.data(), &size, at + 8, packed) != Z_OK || size != rows.size()) return {};
    std::vector<unsigned char> pixels;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        if (rows[y * row] != 2) return {};
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            const unsigned char above = y == 0 ? 0 : pixels[(y - 1) * static_cast<std::size_t>(width) + x];
            pixels.push_back(static_cast<unsigned char>(rows[y * row + 1 + x] + above));
        }
    }
    return pixels;
}

class PicturesTest : public ::testing::Test {
protected:
    PicturesTest() {
        // The worked example, 10 and 05 to 东街饭店 on 2024年5月7日, priced
        // at 3.50, under the business's name.
        copyFolder(fixture("ini/delivery-example/after"), dir.path());
        fs::create_directories(dir / pathFromUtf8("送货流水"));
        fs::create_directories(dir / pathFromUtf8("账款"));
        fs::copy_file(fixture("delivery-log/worked-example.csv"), dir / pathFromUtf8("送货流水/2024年5月.csv"));
        writeBytes(dir / pathFromUtf8("账款/单价.ini"),
                   "[商家]\r\n名称=城东配送部\r\n电话=0571-88886666\r\n[2024年5月1日]\r\n东街饭店=3.50\r\n"_gbk);
        host.folder = dir.path();
    }
    std::vector<PageLayout> statement() {
        StatementWindowState state;
        EXPECT_TRUE(state.lookUp(rt, "东街饭店", "2024年5月"));
        return state.report().pages;
    }
    std::vector<PageLayout> note() {
        DeliveryNote n;
        n.businessName = "城东配送部"_gbk;
        n.businessPhone = "0571-88886666"_gbk;
        n.number = "000001";
        n.delivery = {"2024年5月7日"_gbk, "2024-05-07 09:30:00", "东街饭店"_gbk, "05"};
        n.unitPrice = 350;
        n.amount = 1750;
        n.owed = 5250;
        return {deliveryNoteLayout(n, Paper::Form241x140)};
    }

    TempDir dir;
    MemoryHost host;
    Runtime rt{host};
};

TEST_F(PicturesTest, ThePictureDrawsEveryTextOfThePrintedPageInItsPlace) {
    const struct {
        const char* what;
        std::vector<PageLayout> pages;
        int width, height;
        std::vector<const char*> shown;
    } cases[] = {
        {"the statement", statement(), 1080, 1527, {"城东配送部", "电话：0571-88886666", "客户：东街饭店", "35.00", "52.50", "第1页/共1页"}},
        {"the note", note(), 1239, 720, {"城东配送部", "单号：000001", "客户：东街饭店", "17.50", "52.50"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GreyPicture picture = drawPicture(c.pages);
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        // The texts the printer's sheets get, the picture's drawing gets too.
        const std::string texts = pictureTexts(c.pages);
        std::string printed;
        for (const std::string& sheet : printedTexts(c.pages)) printed += sheet;
        EXPECT_EQ(texts, printed);
        EXPECT_EQ(texts, layoutTexts(c.pages));
        for (const char* shown : c.shown) EXPECT_NE(texts.find(shown), std::string::npos) << shown << "\n" << texts;
        expectInkInPlace(picture, c.pages);
        EXPECT_EQ(picture.pixels.front(), 255);
        EXPECT_EQ(picture.pixels.back(), 255);
    }
}

TEST_F(PicturesTest, ThePngAndTheClipboardsBitmapHoldThePicturesPixels) {
    // Two pages, one under the other: the statement, then the note, the
    // wider, at the same scale.
    std::vector<PageLayout> pages = statement();
    pages.push_back(note()[0]);
    const GreyPicture picture = drawPicture(pages);
    ASSERT_EQ(picture.width, 1239);
    ASSERT_EQ(picture.height, 2247);
    const std::string png = pngOf(picture);
    ASSERT_TRUE(png.starts_with("\x89PNG\r\n\x1a\n"));
    EXPECT_TRUE(png.ends_with(std::string("IEND\xae\x42\x60\x82", 8)));
    EXPECT_EQ(pixelsOfPng(png, picture.width, picture.height), picture.pixels);

    const std::string dib = dibOf(picture);
    BITMAPINFOHEADER header;
    ASSERT_GE(dib.size(), sizeof header);
    std::memcpy(&header, dib.data(), sizeof header);
    EXPECT_EQ(header.biWidth, picture.width);
    EXPECT_EQ(header.biHeight, picture.height) << "bottom row first";
    EXPECT_EQ(header.biBitCount, 24);
    const std::size_t stride = (1239 * 3 + 3) / 4 * 4;  // rows of whole 32-bit words
    ASSERT_EQ(dib.size(), sizeof header + stride * static_cast<std::size_t>(picture.height));
    bool same = true;
    for (int y = 0; y < picture.height && same; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(dib.data() + sizeof header +
                                                                 stride * static_cast<std::size_t>(picture.height - 1 - y));
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char grey = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
            same = same && row[3 * x] == grey && row[3 * x + 1] == grey && row[3 * x + 2] == grey;
        }
    }
    EXPECT_TRUE(same);

    // An empty picture is refused, not written.
    EXPECT_EQ(pngOf(drawPicture({})), "");
}

// The worked example's statement as the Windows program's picture, saved
// as $SONGHUO_PICTURES/windows-statement-picture.png to look at beside the
// Qt program's.
TEST_F(PicturesTest, DISABLED_SavedForThePicture) {
    const char* folder = std::getenv("SONGHUO_PICTURES");
    ASSERT_TRUE(folder);
    writeBytes(fs::path(folder) / "windows-statement-picture.png", pngOf(drawPicture(statement())));
}

}  // namespace
}  // namespace songhuo
