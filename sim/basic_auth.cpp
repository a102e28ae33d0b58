/*
 * Checks an HTTP Basic credential: the text after "Basic " is decoded with a strict base64 decoder
 * and compared byte for byte with user, a colon and password.
 */
#include "basic_auth.h"

#include <optional>

namespace {

std::optional<std::string> DecodeBase64(const std::string& text) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    size_t padding = 0;
    for (const char c : text) {
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding > 0) return std::nullopt;  // data after padding
        const char* at = std::char_traits<char>::find(kAlphabet, 64, c);
        if (at == nullptr) return std::nullopt;
        // Each character adds 6 bits and a byte is emitted whenever 8 or more are buffered, so
        // "TWFu" (24 bits) yields three bytes.
        buffer = (buffer << 6) | unsigned(at - kAlphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((buffer >> bits) & 0xFF));
        }
    }
    // Checked only after decoding: text whose length is not a multiple of 4, or with more than two
    // '=', is refused.
    if (padding > 2 || (text.size() % 4) != 0) return std::nullopt;
    return out;
}

}  // namespace

bool BasicAuthMatches(const std::string& header, const std::string& user,
                      const std::string& password) {
    static constexpr std::string_view kScheme = "Basic ";
    if (!header.starts_with(kScheme)) return false;
    const std::optional<std::string> decoded = DecodeBase64(header.substr(kScheme.size()));
    return decoded && *decoded == user + ":" + password;
}
