/*
 * Formats fixed dates with each numbered date and time format and compares the text, so nothing
 * depends on the clock of the machine. At builds the date and Narrow turns the UTF-16 result into
 * a string that can be compared with a plain literal. Further tests cover the twelve-hour clock,
 * separators passed by the caller, year and name edges, and numbers out of range.
 */
#include "edit/DateTimeFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Takes calendar numbers and shifts them to what std::tm holds: 1996 becomes 96 and March becomes
// 2. The weekday counts from Sunday as 0 and is not worked out from the date, so the caller must
// pass a matching one.
std::tm At(int year, int month, int day, int weekday, int hour, int minute)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_wday = weekday;
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
}

// Cuts each UTF-16 unit down to one char, which keeps the text right only while it is ASCII.
std::string Narrow(const std::u16string &s)
{
    return std::string(s.begin(), s.end());
}

TEST(DateTimeFormatTest, TwelveFormatsOnTuesdayFifthOfMarch1996)
{
    const std::tm when = At(1996, 3, 5, 2, 14, 7);
    const char *expected[] = {
        "Tue Mar 5 1996 02:07 pm",
        "Tuesday March 5, 1996",
        "Tue Mar 5 1996",
        "March 5, 1996",
        "Mar 5 1996",
        "03/05/96",
        "05/03/96",
        "96/03/05",
        "960305",
        "2:07 pm",
        "02:07 pm",
        "14:07",
    };
    // Format numbers start at 1, so format n is compared with entry n - 1; the array needs an
    // entry for every number up to the count.
    for (int n = 1; n <= kiv::DateTimeFormatCount; ++n)
        EXPECT_EQ(Narrow(kiv::FormatDateTime(n, when)), expected[n - 1]) << "format " << n;
}

TEST(DateTimeFormatTest, TwelveHourClock)
{
    struct Case {
        int format, hour, minute;
        const char *text;
    } cases[] = {
        {10, 9, 5, "9:05 am"},
        {11, 9, 5, "09:05 am"},
        {1, 12, 30, "Tue Mar 5 1996 12:30 pm"},
        {1, 0, 15, "Tue Mar 5 1996 12:15 am"},
        {10, 23, 59, "11:59 pm"},
        {12, 0, 0, "00:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Narrow(kiv::FormatDateTime(c.format, At(1996, 3, 5, 2, c.hour, c.minute))), c.text)
            << c.format << " " << c.hour << ":" << c.minute;
}

TEST(DateTimeFormatTest, SeparatorsComeFromTheCaller)
{
    const std::tm when = At(1996, 3, 5, 2, 14, 7);
    EXPECT_EQ(Narrow(kiv::FormatDateTime(6, when, u".", u":")), "03.05.96");
    EXPECT_EQ(Narrow(kiv::FormatDateTime(8, when, u"-", u".")), "96-03-05");
    EXPECT_EQ(Narrow(kiv::FormatDateTime(12, when, u"/", u".")), "14.07");
    EXPECT_EQ(Narrow(kiv::FormatDateTime(9, when, u".", u".")), "960305"); // no separator in format 9
}

TEST(DateTimeFormatTest, YearsAndNamesAtTheirEdges)
{
    EXPECT_EQ(Narrow(kiv::FormatDateTime(2, At(2000, 12, 31, 0, 0, 0))), "Sunday December 31, 2000");
    EXPECT_EQ(Narrow(kiv::FormatDateTime(6, At(2007, 1, 9, 2, 0, 0))), "01/09/07");
    EXPECT_EQ(Narrow(kiv::FormatDateTime(3, At(2024, 9, 28, 6, 0, 0))), "Sat Sep 28 2024");
}

TEST(DateTimeFormatTest, UnknownFormatsAndBrokenDatesGiveNoCrash)
{
    const std::tm when = At(1996, 3, 5, 2, 14, 7);
    EXPECT_TRUE(kiv::FormatDateTime(0, when).empty());
    EXPECT_TRUE(kiv::FormatDateTime(13, when).empty());
    EXPECT_TRUE(kiv::DateTimeFormatString(13).empty());
    EXPECT_EQ(kiv::DateTimeFormatString(6), "%m/%d/%y");
    // Month 14 is stored as 13 and weekday 9 as it is, both past the last name, so each name
    // becomes a question mark while day and year still appear.
    EXPECT_EQ(Narrow(kiv::FormatDateTime(3, At(1996, 14, 5, 9, 0, 0))), "? ? 5 1996");
}

} // namespace
