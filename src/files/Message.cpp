#include "files/Message.h"

namespace files {

std::string TMessage::English() const {
    if (args.empty())
        return text;
    std::string result;
    result.reserve(text.size() + 16 * args.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < args.size()) {
                result += args[n].English();
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

std::string Excerpt(std::string_view text, std::size_t longest) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const bool cut = text.size() > longest;
    if (cut) {
        std::size_t end = longest;
        // Back to the first byte of a character cut in two.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        text = text.substr(0, end);
    }
    std::string result;
    result.reserve(text.size() + 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r')
            result += "\\r";
        else if (c == '\n')
            result += "\\n";
        else if (c == '\t')
            result += "\\t";
        else if (c == '\0')
            result += "\\0";
        else if (byte < 0x20 || byte == 0x7F) {
            result += "\\x";
            result += kHex[byte >> 4];
            result += kHex[byte & 0x0F];
        } else
            result += c;
    }
    if (cut)
        result += "...";
    return result;
}

std::ostream& operator<<(std::ostream& out, const TMessage& message) {
    return out << message.English();
}

} // namespace files
