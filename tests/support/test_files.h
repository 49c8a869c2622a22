// Small file and shell helpers of the tests that run external programs on the files they make.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lp_test {

// Whether a program of that name is on PATH.
inline bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A path quoted for the shell (the tests' paths hold no quote).
inline std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The whole file, or nothing when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace lp_test
