#pragma once

#include <string>

// True when `header` is "Basic <base64 of user:password>" for exactly these
// credentials. Any malformed header is simply not a match.
bool BasicAuthMatches(const std::string& header, const std::string& user,
                      const std::string& password);
