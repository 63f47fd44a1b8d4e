/*
 * Turns the bytes of a file name into UTF-16 and back, so that bytes which are not UTF-8 survive
 * the round trip. Both directions rely on kEscapeBase and must agree on the range of escapes,
 * 0xDC80 to 0xDCFF.
 */
#include "platform/FileName.h"

#include "platform/Utf8.h"

namespace kiv
{

namespace
{
constexpr char16_t kEscapeBase = 0xDC00;
}

std::u16string DecodeFileName(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char32_t cp = 0;
        const size_t n = b < 0x80 ? 1 : DecodeUtf8(bytes, i, cp);
        if (b < 0x80) {
            out.push_back(b);
        } else if (n == 0) {
            // Byte 0xE9 becomes 0xDCE9. Only this one byte is passed, so decoding tries again at
            // the next.
            out.push_back(static_cast<char16_t>(kEscapeBase + b));
            ++i;
            continue;
        } else {
            AppendUtf16(out, cp);
        }
        i += n;
    }
    return out;
}

std::string EncodeFileName(std::u16string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        char32_t c = name[i];
        // Pairs are tested before escapes, because a low half can lie in the escape range: 0xD83D
        // 0xDC80 is U+1F480, not byte 0x80.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
            name[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (name[++i] - 0xDC00);
        } else if (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF) {
            out.push_back(static_cast<char>(c - kEscapeBase));
            continue;
        }
        AppendUtf8(out, c);
    }
    return out;
}

} // namespace kiv
