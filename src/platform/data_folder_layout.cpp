/*
 * Turns the entries of kDataFolders into real paths and measures how deep they go. The lookup by
 * DataFolder finds the entry and hands it to the other overload, which joins its parts.
 */
#include "platform/data_folder_layout.h"

#include <algorithm>

#include "platform/file_system.h"

namespace songhuo {

Path dataFolderPath(const Path& dataFolder, const DataFolderEntry& entry) {
    Path path = dataFolder;
    std::string_view rest = entry.relative;
    while (!rest.empty()) {
        // The last part has no slash: substr then takes all that is left, and the empty rest ends
        // the loop.
        const std::size_t slash = rest.find('/');
        path /= pathFromUtf8(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return path;
}

int dataFolderDepth() {
    int deepest = 0;
    for (const DataFolderEntry& entry : kDataFolders) {
        // The data folder itself lies at depth 0; counted as slashes plus one it would give 1.
        if (entry.relative.empty()) continue;
        const auto slashes = std::count(entry.relative.begin(), entry.relative.end(), '/');
        deepest = std::max(deepest, static_cast<int>(slashes) + 1);
    }
    return deepest;
}

Path dataFolderPath(const Path& dataFolder, DataFolder which) {
    for (const DataFolderEntry& entry : kDataFolders) {
        if (entry.which == which) return dataFolderPath(dataFolder, entry);
    }
    return dataFolder;
}

}  // namespace songhuo
