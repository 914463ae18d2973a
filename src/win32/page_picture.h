// Pages as one picture on Windows (platform/page_picture.h): drawn with GDI
// by the same drawing as the printer's sheets, then put on the clipboard in
// the bitmap format every program pastes (CF_DIB; Windows offers the other
// bitmap formats from it) and as PNG for those that take it, or written as
// a PNG file (platform/png_image.h).
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "platform/page_layout.h"
#include "platform/page_picture.h"

namespace songhuo {

// A picture in greys, one byte a pixel (0 black, 255 white), the top row
// first.
struct GreyPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

// The pages one under the other, black on white; an empty picture where
// there is nothing to draw or no bitmap could be had.
GreyPicture drawPicture(const std::vector<PageLayout>& pages);
// The drawing of it on any device, its pixels the picture's: each page at
// its place of the plan (platform/page_picture.h).
void drawPictureOn(HDC dc, const std::vector<PageLayout>& pages, const PicturePlan& plan);

// The picture as a PNG file's bytes (8-bit grey).
std::string pngOf(const GreyPicture& picture);
// As the clipboard's CF_DIB holds it: a BITMAPINFOHEADER, then 24-bit rows,
// the bottom row first.
std::string dibOf(const GreyPicture& picture);

// Puts the picture on the clipboard, owned by the window: CF_DIB and the
// registered format "PNG". False where the clipboard could not be had.
bool putPictureOnClipboard(HWND owner, const GreyPicture& picture);

}  // namespace songhuo
