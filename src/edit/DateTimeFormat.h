#pragma once
// The twelve date and time formats of the Insert menu's Date/time items.
#include <ctime>
#include <string>
#include <string_view>

namespace kiv
{

inline constexpr int DateTimeFormatCount = 12;

// The format string of format n (1 to 12), for example "%m/%d/%y" for 6; empty for any other n.
std::string_view DateTimeFormatString(int n);

// The date and time `when` (tm_year, tm_mon, tm_mday, tm_wday, tm_hour and tm_min are read)
// written in format n (1 to 12). Every "/" of the format is written as dateSeparator and every ":"
// as timeSeparator; the caller takes both from the user's locale ("/" and ":" when it has none).
// Names are English, am/pm lower case. Any other n gives an empty text.
// Example: format 1 on Tuesday 5 March 1996, 14:07 gives "Tue Mar 5 1996 02:07 pm".
std::u16string FormatDateTime(int n, const std::tm &when, std::u16string_view dateSeparator = u"/",
                              std::u16string_view timeSeparator = u":");

// The key that picks item n (1 to 12) of the Date/time menu, shown at the front of its label:
// '1' to '9', then 'A', 'B', 'C', so that every item has a key of its own.
char DateTimeMnemonic(int n);

} // namespace kiv
