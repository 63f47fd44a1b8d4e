#pragma once
// The numbered standard fonts that /F picks, and the 62-byte font record stored as WFONT.
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv
{

struct StandardFont {
    enum class Family { SystemFixed, Courier, Helv, TmsRmn, SystemProportional, SystemMonospaced, Symbol };
    Family family = Family::SystemFixed;
    int pointSize = 0; // 0: the family's own size
    bool italic = false;
    bool bold = false;
};

// Standard font n (1..31); 0 and every number outside the table give the system's fixed font.
StandardFont StandardFontFor(long n);

// What the font record holds of a font.
struct FontAttributes {
    std::string face; // at most 31 bytes are kept
    int32_t heightPixels = 0;
    int32_t averageWidth = 0;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    bool bold = false;
};

inline constexpr size_t FontRecordSize = 56; // followed by 6 zero bytes in the stored entry
inline constexpr size_t StoredFontSize = 62;

// The record as stored: record length, selection bits, match, 32-byte face name, registry, code
// page, maximum baseline extent (the height), average width, type, use; then 6 zero bytes.
std::string EncodeFontRecord(const FontAttributes &font);
// False when the bytes are too short to hold a record or name no face.
bool DecodeFontRecord(std::string_view bytes, FontAttributes &font);

} // namespace kiv
