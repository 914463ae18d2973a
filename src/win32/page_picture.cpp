/*
 * Draws pages into a 32-bit bitmap in memory, reduces it to one grey byte a pixel, and turns that
 * into a PNG or a DIB for the clipboard. drawPicture takes the sizes from picturePlan and leaves
 * the drawing to drawPictureOn, which works on a device context it is given. The GreyPicture feeds
 * both pngOf and dibOf, and putPictureOnClipboard calls the two while it holds the clipboard open.
 * A width of 0 stands for nothing drawn, and the clipboard step turns it away.
 */
#include "win32/page_picture.h"

#include <cstring>

#include "platform/png_image.h"
#include "win32/delivery_note_window.h"

namespace songhuo {
namespace {

// Puts bytes on the clipboard in the format; false where it would not take them.
bool putOnClipboard(UINT format, const std::string& bytes) {
    // SetClipboardData wants movable global memory, so the bytes are copied into such a block.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory) return false;
    void* at = GlobalLock(memory);
    if (!at) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(at, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    if (SetClipboardData(format, memory)) return true;  // the clipboard owns it now
    GlobalFree(memory);
    return false;
}

}  // namespace

void drawPictureOn(HDC dc, const std::vector<PageLayout>& pages, const PicturePlan& plan) {
    for (std::size_t i = 0; i < pages.size() && i < plan.tops.size(); ++i) {
        drawPage(dc, pages[i], plan.pixelsPerMm, {0, plan.tops[i]});
    }
}

GreyPicture drawPicture(const std::vector<PageLayout>& pages) {
    const PicturePlan plan = picturePlan(pages);
    if (plan.width == 0) return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = plan.width;
    info.bmiHeader.biHeight = -plan.height;  // the top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) return {};
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, plan.width, plan.height};
    // A new section is all zero, which is black, so the paper is painted first.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    drawPictureOn(dc, pages, plan);
    // GDI may still hold drawing calls in its batch; they have to reach the bitmap before its
    // bytes are read directly.
    GdiFlush();

    GreyPicture picture{plan.width, plan.height, {}};
    picture.pixels.resize(static_cast<std::size_t>(plan.width) * static_cast<std::size_t>(plan.height));
    const auto* bgrx = static_cast<const unsigned char*>(bits);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const unsigned char* p = bgrx + 4 * i;
        // The bytes run blue, green, red, unused. The weights add up to 100, so white stays 255
        // and pure red gives 255 * 30 / 100 = 76.
        picture.pixels[i] = static_cast<unsigned char>((p[0] * 11 + p[1] * 59 + p[2] * 30) / 100);
    }
    // A bitmap should not be deleted while selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return picture;
}

std::string pngOf(const GreyPicture& picture) {
    return greyPng(picture.pixels.data(), picture.width, picture.height, static_cast<std::size_t>(picture.width));
}

std::string dibOf(const GreyPicture& picture) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = picture.width;
    header.biHeight = picture.height;  // the bottom row first, as every program reads a DIB
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    const std::size_t width = static_cast<std::size_t>(picture.width);
    // DIB rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and get a stride of
    // 16.
    const std::size_t stride = (width * 3 + 3) / 4 * 4;
    header.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(picture.height));
    std::string dib(reinterpret_cast<const char*>(&header), sizeof header);
    dib.resize(sizeof header + header.biSizeImage, '\0');
    char* out = dib.data() + sizeof header;
    for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y) {
        const unsigned char* row = picture.pixels.data() + (static_cast<std::size_t>(picture.height) - 1 - y) * width;
        char* to = out + y * stride;
        for (std::size_t x = 0; x < width; ++x) std::memset(to + 3 * x, row[x], 3);
    }
    return dib;
}

bool putPictureOnClipboard(HWND owner, const GreyPicture& picture) {
    if (picture.width == 0 || !OpenClipboard(owner)) return false;
    bool put = EmptyClipboard() && putOnClipboard(CF_DIB, dibOf(picture));
    // Chats and image editors that read PNG take it before the bitmap.
    if (put) {
        // The PNG is an extra: its failure leaves the result true, since the bitmap is already
        // there.
        if (const UINT png = RegisterClipboardFormatW(L"PNG")) putOnClipboard(png, pngOf(picture));
    }
    CloseClipboard();
    return put;
}

}  // namespace songhuo
