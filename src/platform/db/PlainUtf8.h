#pragma once

#include <QString>

#include <string>

namespace platform::db {

// A text without surrogates (as every text of the program's files is) as
// UTF-8 in a buffer kept from text to text, instead of a new byte array for
// each; the number of bytes. -1, the buffer's content undefined, for a text
// with a surrogate, which the caller encodes the general way.
inline int encodePlainUtf8(const QString& text, std::string& buffer)
{
    // Grown only: a shorter text after a longer one writes over the front.
    if (const auto needed = static_cast<std::size_t>(text.size()) * 3; buffer.size() < needed)
        buffer.resize(needed);
    char* out = buffer.data();
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            return -1;
        } else {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return static_cast<int>(out - buffer.data());
}

}  // namespace platform::db
