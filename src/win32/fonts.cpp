/*
 * Turns a stored font description, with sizes in pixels at 96 DPI, into the LOGFONTW that GDI
 * creates fonts from, scaled to the DPI asked for.
 */
#include "win32/fonts.h"

#include <algorithm>
#include <cwchar>

#include "win32/dpi.h"
#include "win32/wide_text.h"

namespace songhuo {

const LogFont kDefaultFont{-12, 0, 0, 0, 400, false, false, false, 134, 0, 0, 0, 0, ""};

LOGFONTW logFontOf(const LogFont& f, UINT dpi) {
    LOGFONTW lf{};
    // Scaling keeps the sign, and with it the meaning of a negative height: -12 at 144 DPI becomes
    // -18.
    lf.lfHeight = scaled(f.height, dpi);
    lf.lfWidth = scaled(f.width, dpi);
    lf.lfEscapement = f.escapement;
    lf.lfOrientation = f.orientation;
    lf.lfWeight = f.weight;
    lf.lfItalic = f.italic;
    lf.lfUnderline = f.underline;
    lf.lfStrikeOut = f.strikeOut;
    lf.lfCharSet = static_cast<BYTE>(f.charSet);
    lf.lfOutPrecision = static_cast<BYTE>(f.outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(f.clipPrecision);
    lf.lfQuality = static_cast<BYTE>(f.quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(f.pitchAndFamily);
    const std::wstring face = widen(f.faceName);
    // LF_FACESIZE holds the terminating zero too.
    const std::size_t length = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    // A longer face name is cut to 31 characters, since the array holds 32; an empty one leaves
    // just the zero.
    std::wmemcpy(lf.lfFaceName, face.data(), length);
    lf.lfFaceName[length] = L'\0';
    return lf;
}

}  // namespace songhuo
