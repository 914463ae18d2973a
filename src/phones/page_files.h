#pragma once
// The phones' page: its files (src/phones/page/), built into the program while building
// (cmake/phone_page.cmake), so the program serves them from itself and never from the disk.

#include <optional>
#include <string_view>

namespace songhuo {

struct PhonePageFile {
    std::string_view contentType;
    std::string_view body;
};

// The file the page asks for by its path: "/" (the page), "/app.js", "/app.css", "/icon.svg";
// nothing for any other path.
std::optional<PhonePageFile> phonePageFile(std::string_view path);

}  // namespace songhuo
