#include "win32/page_picture.h"

#include <zlib.h>

#include <cstring>

#include "win32/delivery_note_window.h"

namespace songhuo {
namespace {

void putBigEndian(std::string& out, std::uint32_t n) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((n >> shift) & 0xff));
}

void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t from = out.size();
    out.append(type, 4);
    out += data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + from), static_cast<uInt>(out.size() - from));
    putBigEndian(out, static_cast<std::uint32_t>(crc));
}

// Puts bytes on the clipboard in the format; false where it would not take them.
bool putOnClipboard(UINT format, const std::string& bytes) {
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
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    drawPictureOn(dc, pages, plan);
    GdiFlush();

    GreyPicture picture{plan.width, plan.height, {}};
    picture.pixels.resize(static_cast<std::size_t>(plan.width) * static_cast<std::size_t>(plan.height));
    const auto* bgrx = static_cast<const unsigned char*>(bits);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const unsigned char* p = bgrx + 4 * i;
        picture.pixels[i] = static_cast<unsigned char>((p[0] * 11 + p[1] * 59 + p[2] * 30) / 100);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return picture;
}

std::string pngOf(const GreyPicture& picture) {
    if (picture.width == 0 || picture.height == 0) return {};
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(picture.width));
    putBigEndian(header, static_cast<std::uint32_t>(picture.height));
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8 bits of grey, deflate, no interlace
    putChunk(png, "IHDR", header);
    // Each row after the byte of its filter: "up", which leaves the white
    // between the lines of text all zeros.
    const auto width = static_cast<std::size_t>(picture.width);
    std::string rows;
    rows.reserve((width + 1) * static_cast<std::size_t>(picture.height));
    for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y) {
        rows.push_back(2);
        const unsigned char* row = picture.pixels.data() + y * width;
        for (std::size_t x = 0; x < width; ++x) {
            rows.push_back(static_cast<char>(y == 0 ? row[x] : static_cast<unsigned char>(row[x] - row[x - width])));
        }
    }
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
                  static_cast<uLong>(rows.size()), 6) != Z_OK) {
        return {};
    }
    packed.resize(size);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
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
        if (const UINT png = RegisterClipboardFormatW(L"PNG")) putOnClipboard(png, pngOf(picture));
    }
    CloseClipboard();
    return put;
}

}  // namespace songhuo
