/*
 * Looks up a numbered font description in a constant table, and packs font attributes into a
 * fixed-size byte record and back. Encoding and decoding share the selection bits and the
 * little-endian Put and Get helpers, but each spells out the byte offsets itself, so a change of
 * layout must be made in both.
 */
#include "layout/StandardFonts.h"

#include <algorithm>
#include <cstring>

namespace kiv
{

namespace
{
using F = StandardFont::Family;

// Standard fonts 1..31 in order. To add one, append a row; its number is its position.
constexpr StandardFont kStandardFonts[] = {
    {F::SystemProportional, 0, false, false},
    {F::Courier, 8, false, false},
    {F::Courier, 10, false, false},
    {F::Courier, 12, false, false},
    {F::Courier, 12, false, false},
    {F::Courier, 12, true, false},
    {F::Courier, 12, false, true},
    {F::Courier, 12, true, true},
    {F::Helv, 8, false, false},
    {F::Helv, 10, false, false},
    {F::Helv, 12, false, false},
    {F::Helv, 14, false, false},
    {F::Helv, 18, false, false},
    {F::Helv, 24, false, false},
    {F::Helv, 12, false, false},
    {F::Helv, 12, true, false},
    {F::Helv, 12, false, true},
    {F::Helv, 12, true, true},
    {F::TmsRmn, 8, false, false},
    {F::TmsRmn, 10, false, false},
    {F::TmsRmn, 12, false, false},
    {F::TmsRmn, 14, false, false},
    {F::TmsRmn, 18, false, false},
    {F::TmsRmn, 24, false, false},
    {F::TmsRmn, 12, false, false},
    {F::TmsRmn, 12, true, false},
    {F::TmsRmn, 12, false, true},
    {F::TmsRmn, 12, true, true},
    {F::SystemMonospaced, 12, false, false},
    {F::SystemMonospaced, 10, false, false},
    {F::Symbol, 12, false, false},
};

constexpr uint16_t SelItalic = 0x0001, SelUnderscore = 0x0002, SelStrikeout = 0x0010, SelBold = 0x0020;

// Low byte first, whatever the machine's own order: 56 is written as 0x38, 0x00. The string must
// already reach at least to at + 2.
void Put16(std::string &out, size_t at, uint16_t v)
{
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string &out, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}
uint16_t Get16(std::string_view in, size_t at)
{
    // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended over the
    // other half.
    return static_cast<uint16_t>(static_cast<unsigned char>(in[at]) |
                                 (static_cast<unsigned char>(in[at + 1]) << 8));
}
int32_t Get32(std::string_view in, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}
} // namespace

StandardFont StandardFontFor(long n)
{
    // Checked before n becomes an index: 1 reads row 0, while 0 and 32 fall back to the default
    // description.
    if (n < 1 || n > static_cast<long>(std::size(kStandardFonts)))
        return {};
    return kStandardFonts[n - 1];
}

std::string EncodeFontRecord(const FontAttributes &font)
{
    // The zero fill stands for every field not written below, ends the face name and supplies the
    // trailing padding.
    std::string out(StoredFontSize, '\0');
    Put16(out, 0, static_cast<uint16_t>(FontRecordSize));
    Put16(out, 2,
          static_cast<uint16_t>((font.italic ? SelItalic : 0) | (font.underline ? SelUnderscore : 0) |
                                (font.strikeout ? SelStrikeout : 0) | (font.bold ? SelBold : 0)));
    std::memcpy(out.data() + 8, font.face.data(), std::min<size_t>(font.face.size(), 31));
    Put32(out, 44, font.heightPixels);
    Put32(out, 48, font.averageWidth);
    return out;
}

bool DecodeFontRecord(std::string_view bytes, FontAttributes &font)
{
    if (bytes.size() < FontRecordSize)
        return false;
    const uint16_t sel = Get16(bytes, 2);
    const std::string_view face = bytes.substr(8, 32);
    // Without a zero byte find gives npos, and the cap of 31 ends the name.
    font.face = std::string(face.substr(0, std::min(face.find('\0'), size_t{31})));
    font.italic = sel & SelItalic;
    font.underline = sel & SelUnderscore;
    font.strikeout = sel & SelStrikeout;
    font.bold = sel & SelBold;
    font.heightPixels = Get32(bytes, 44);
    font.averageWidth = Get32(bytes, 48);
    // An empty face is reported only now, with the other attributes already overwritten; an entry
    // that is too short leaves them alone.
    return !font.face.empty();
}

} // namespace kiv
