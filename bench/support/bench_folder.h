// A new, empty folder for a benchmark's data files, in the system's
// temporary folder, on both systems; whoever made it removes it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace songhuo::bench {

inline std::filesystem::path newBenchFolder(const std::string& prefix = "songhuo-bench") {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path path = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(random()));
        if (std::filesystem::create_directory(path)) return path;
    }
    std::abort();
}

}  // namespace songhuo::bench
