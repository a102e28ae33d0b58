#include "password_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

std::optional<std::string> ReadFirstLine(const std::string& path, std::string& why) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    // A password is a short line; a file without line ends (a device, say)
    // must not be read without end.
    constexpr size_t kLongestLine = 4096;
    std::string line;
    for (int c = std::getc(file.get()); c != EOF && c != '\n'; c = std::getc(file.get())) {
        if (line.size() == kLongestLine) {
            why = "its first line is longer than 4096 bytes";
            return std::nullopt;
        }
        line.push_back(char(c));
    }
    // A directory opens but does not read; its error shows only here.
    if (std::ferror(file.get())) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    if (line.ends_with('\r')) line.pop_back();
    return line;
}
