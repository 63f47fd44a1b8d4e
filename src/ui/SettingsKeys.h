#pragma once
// Every entry of the settings file KIV.INI: its name, its default, and whether the program keeps
// it in 16 bits. Call sites name entries through this table, never through string literals.
#include <cstdint>
#include <optional>
#include <string>

namespace kiv
{

struct IntSetting {
    const char *name;
    int32_t fallback;
    bool sixteenBits; // kept in a 16-bit member: only the low 16 bits of the stored value count
};

namespace Settings
{
inline constexpr IntSetting WWRAP{"WWRAP", 1, true};
inline constexpr IntSetting TABS{"TABS", 64, true};
inline constexpr IntSetting TILEMODE{"TILEMODE", 2, true};
inline constexpr IntSetting VIEWMODE{"VIEWMODE", 15, true};
inline constexpr IntSetting FCOLOR{"FCOLOR", -1, false};
inline constexpr IntSetting BCOLOR{"BCOLOR", -2, false};
inline constexpr IntSetting TBLOC{"TBLOC", 2, true};
inline constexpr IntSetting WRAPAT{"WRAPAT", 78, true};
inline constexpr IntSetting INDENT{"INDENT", 4, true};
inline constexpr IntSetting SEPARATOR{"SEPARATOR", 0, true};
// 1: the common key set; 0 or anything else: the classic one.
inline constexpr IntSetting KEYSET{"KEYSET", 0, true};
// The mail view: quote levels in colour, misspellings marked; 1 on, 0 off.
inline constexpr IntSetting QUOTECOLOR{"QUOTECOLOR", 1, true};
inline constexpr IntSetting SPELLMARK{"SPELLMARK", 1, true};

inline constexpr const char *WFONT = "WFONT";       // 62 bytes: the font record and 6 zero bytes
inline constexpr const char *POPTIONS = "POPTIONS"; // 14 bytes: seven 16-bit print options
inline constexpr const char *QUOTE = "QUOTE";       // the quote string of Paste quoted and the Paragraph form
inline constexpr const char *MainSection = "Main";
inline constexpr const char *FormatSection = "Format";
// In a window's section beside SIZE and POS: 1 when it was maximized; SIZE and POS then hold
// the placement it goes back to.
inline constexpr const char *MaximizedKey = "MAXIMIZED";
inline constexpr int WfontSize = 62;
} // namespace Settings

// The key of recent file n (1..4): DOC1 .. DOC4.
std::string RecentFileKey(int n);

// The value a 16-bit member takes from a stored integer.
int32_t KeepLow16(int32_t stored);

// Where the settings file is: the /I path unchanged; else $KIVDATA (or $TOVDATA only when
// KIVDATA is not set) with "/KIV.INI" appended; else KIV.INI in the user's configuration folder,
// $XDG_CONFIG_HOME/kivet (~/.config/kivet), never the current directory: started by a program
// in some work tree, the editor would leave its settings there and lose them elsewhere.
std::string SettingsFilePath(const std::optional<std::string> &override);

} // namespace kiv
