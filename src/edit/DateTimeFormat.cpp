/*
 * Writes a date and time in one of a numbered list of formats. FormatDateTime looks up the format
 * string by its number and walks through it, putting in the caller's separators for '/' and ':'
 * and handing the codes after '%' to AppendCode. Names and am/pm come from fixed English words, so
 * the result does not depend on the locale.
 */
#include "edit/DateTimeFormat.h"

#include <array>
#include <cstdlib>

namespace kiv
{
namespace
{

// The position is the format's number, counted from 1, and DateTimeMnemonic derives its character
// from the same number, so a new entry in the middle shifts both for those after it. As an
// example, number 9 gives 240305 for 5 March 2024.
constexpr std::array<std::string_view, DateTimeFormatCount> Formats = {
    "%a %b %1d %Y %I:%M %p",
    "%A %B %1d, %Y",
    "%a %b %1d %Y",
    "%B %1d, %Y",
    "%b %1d %Y",
    "%m/%d/%y",
    "%d/%m/%y",
    "%y/%m/%d",
    "%y%m%d",
    "%1I:%M %p",
    "%I:%M %p",
    "%H:%M",
};

constexpr std::array<std::string_view, 7> WeekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                          "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> MonthNames = {"January",   "February", "March",    "April",
                                                         "May",       "June",     "July",     "August",
                                                         "September", "October",  "November", "December"};

// A name from a table; an index out of range (a broken tm) gives "?" rather than a crash.
template <size_t N> std::string_view NameAt(const std::array<std::string_view, N> &names, int index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? names[static_cast<size_t>(index)] : "?";
}

void AppendAscii(std::u16string &out, std::string_view text)
{
    // Widens char by char, which is right for ASCII alone; a UTF-8 name would come out as separate
    // wrong characters.
    out.append(text.begin(), text.end());
}

// A number with leading zeros up to `width` digits (no padding for width 1).
void AppendNumber(std::u16string &out, long value, int width)
{
    // The sign is taken off first so that the zeros go between it and the digits, and it does not
    // count towards the width: -5 with width 2 gives -05.
    std::string digits = std::to_string(std::labs(value));
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width - static_cast<int>(digits.size())), '0');
    if (value < 0)
        out.push_back(u'-');
    AppendAscii(out, digits);
}

int TwelveHourClock(int hour)
{
    // Hours 0 and 12 both leave 0 and are shown as 12; 13 gives 1.
    const int h = hour % 12;
    return h == 0 ? 12 : h;
}

// One format code: `width` is the number given between % and the letter, or -1 when none.
// Returns false for a letter that is not a code, which the caller then copies as it stands.
bool AppendCode(std::u16string &out, char code, int width, const std::tm &when)
{
    // Without a width, numbers get two digits, so day 5 is "05" for %d and "5" for %1d. The year
    // code Y has its own default of four.
    const int digits = width >= 0 ? width : 2;
    switch (code) {
    case 'a':
        AppendAscii(out, NameAt(WeekdayNames, when.tm_wday).substr(0, 3));
        return true;
    case 'A':
        AppendAscii(out, NameAt(WeekdayNames, when.tm_wday));
        return true;
    case 'b':
        AppendAscii(out, NameAt(MonthNames, when.tm_mon).substr(0, 3));
        return true;
    case 'B':
        AppendAscii(out, NameAt(MonthNames, when.tm_mon));
        return true;
    case 'd':
        AppendNumber(out, when.tm_mday, digits);
        return true;
    case 'm':
        AppendNumber(out, when.tm_mon + 1, digits);
        return true;
    case 'y':
        // tm_year counts from 1900, so 2005 is stored as 105 and gives 2005 % 100 = 5, written as
        // "05".
        AppendNumber(out, (1900L + when.tm_year) % 100, digits);
        return true;
    case 'Y':
        AppendNumber(out, 1900L + when.tm_year, width >= 0 ? width : 4);
        return true;
    case 'H':
        AppendNumber(out, when.tm_hour, digits);
        return true;
    case 'I':
        AppendNumber(out, TwelveHourClock(when.tm_hour), digits);
        return true;
    case 'M':
        AppendNumber(out, when.tm_min, digits);
        return true;
    case 'p':
        AppendAscii(out, when.tm_hour < 12 ? "am" : "pm");
        return true;
    default:
        return false;
    }
}

} // namespace

std::string_view DateTimeFormatString(int n)
{
    // An unknown number gives an empty format, and FormatDateTime then returns an empty text.
    if (n < 1 || n > DateTimeFormatCount)
        return {};
    return Formats[static_cast<size_t>(n - 1)];
}

std::u16string FormatDateTime(int n, const std::tm &when, std::u16string_view dateSeparator,
                              std::u16string_view timeSeparator)
{
    const std::string_view format = DateTimeFormatString(n);
    std::u16string out;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Just the format's own characters are looked at here; text already put in by a code or a
        // separator is not scanned again.
        if (c == '/') {
            out.append(dateSeparator);
        } else if (c == ':') {
            out.append(timeSeparator);
        } else if (c == '%') {
            // A % is followed by an optional width of up to three digits and a letter.
            size_t j = i + 1;
            // -1 keeps "no width given" apart from a width of 0, since AppendCode chooses its
            // default by it.
            int width = -1;
            while (j < format.size() && j < i + 4 && format[j] >= '0' && format[j] <= '9')
                width = (width < 0 ? 0 : width * 10) + (format[j++] - '0');
            // For "%1d" j stops at the letter, and i = j lets the loop go on behind it. When no
            // code matches, i stays at the '%', so the digits and the letter after it are then
            // copied as plain text.
            if (j < format.size() && AppendCode(out, format[j], width, when))
                i = j;
            else
                out.push_back(u'%');
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

char DateTimeMnemonic(int n)
{
    // Numbers 1 to 9 give their digit; from 10 on letters follow, so 10 is A and 12 is C.
    return n <= 9 ? static_cast<char>('0' + n) : static_cast<char>('A' + n - 10);
}

} // namespace kiv
