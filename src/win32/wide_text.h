// Texts at the edge of the Win32 windows: the host seam speaks UTF-8, the
// wide (W) functions of Windows UTF-16. Nothing else converts here; the
// program's own GBK texts never reach this folder.
#pragma once

#include <string>
#include <string_view>

namespace songhuo {

// Ill-formed UTF-8 becomes U+FFFD, as Windows' own conversion makes it.
std::wstring widen(std::string_view utf8);
// A lone surrogate becomes U+FFFD.
std::string narrow(std::wstring_view utf16);

}  // namespace songhuo
