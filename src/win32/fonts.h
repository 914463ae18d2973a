// Fonts of the Win32 windows, made from the forms' LOGFONTs: the forms hold
// them in Windows' own terms, so each becomes a LOGFONTW field for field,
// its height scaled to the window's DPI.
#pragma once

#include <windows.h>

#include "forms/form.h"

namespace songhuo {

// The font of every control the form gives none: 12 pixels at 96 DPI (the
// Chinese editions' 9-point UI size) in the system's face for GB2312.
extern const LogFont kDefaultFont;

LOGFONTW logFontOf(const LogFont& font, UINT dpi);

// An owned HFONT, deleted with its owner.
class Font {
public:
    Font() = default;
    Font(const LogFont& font, UINT dpi) {
        const LOGFONTW lf = logFontOf(font, dpi);
        handle_ = CreateFontIndirectW(&lf);
    }
    ~Font() { reset(); }
    Font(Font&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Font& operator=(Font&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    HFONT get() const { return handle_; }

private:
    void reset() {
        if (handle_) DeleteObject(handle_);
        handle_ = nullptr;
    }
    HFONT handle_ = nullptr;
};

}  // namespace songhuo
