#include <optional>

#include "phones/page_files.h"
#include "phones/phone_service.h"

namespace songhuo {
namespace {

std::string_view contentTypeOf(std::string_view name) {
    auto endsWith = [&](std::string_view end) { return name.ends_with(end); };
    if (endsWith(".html")) return "text/html; charset=utf-8";
    if (endsWith(".js")) return "text/javascript; charset=utf-8";
    if (endsWith(".css")) return "text/css; charset=utf-8";
    if (endsWith(".svg")) return "image/svg+xml";
    if (endsWith(".json") || endsWith(".webmanifest")) return "application/manifest+json";
    if (endsWith(".png")) return "image/png";
    return "application/octet-stream";
}

}  // namespace

// Only a name of the table, matched whole: no folders, no escapes, nothing
// the path could lead elsewhere with.
std::optional<PageFile> pageFile(std::string_view path) {
    if (!path.starts_with('/')) return std::nullopt;
    const std::string_view name = path == "/" ? std::string_view("index.html") : path.substr(1);
    for (const EmbeddedFile* f = kPageFiles; !f->name.empty(); ++f) {
        if (f->name == name) return PageFile{path, contentTypeOf(name), f->bytes};
    }
    return std::nullopt;
}

}  // namespace songhuo
