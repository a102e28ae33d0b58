#pragma once

#include <optional>
#include <string>

// The first line of the file at `path` without its line end (LF or CR LF);
// nothing, with `why` set to the system's reason, when it cannot be read.
std::optional<std::string> ReadFirstLine(const std::string& path, std::string& why);
