/*
 * Checks that the date and time separators come from a locale's own format strings and that
 * invisible direction marks in them are passed over. One test asks whole QLocale objects, so its
 * expectations rest on Qt's locale data; the other hands format strings straight to
 * SeparatorOfFormat and does not depend on that data.
 */
#include "QtPrint.h"
#include "edit/LocaleSeparators.h"

#include <gtest/gtest.h>

namespace
{

TEST(LocaleSeparatorsTest, TakenFromTheShortFormats)
{
    struct Case {
        QLocale locale;
        QString date;
        QString time;
    };
    for (const Case &c : {Case{QLocale(QLocale::English, QLocale::UnitedStates), "/", ":"},
                          Case{QLocale(QLocale::German, QLocale::Germany), ".", ":"},
                          Case{QLocale(QLocale::Swedish, QLocale::Sweden), "-", ":"},
                          Case{QLocale(QLocale::Finnish, QLocale::Finland), ".", "."},
                          // Direction marks around the separators are skipped.
                          Case{QLocale(QLocale::Arabic, QLocale::Egypt), "/", ":"}}) {
        EXPECT_EQ(LocaleDateSeparator(c.locale), c.date) << c.locale.name().toStdString();
        EXPECT_EQ(LocaleTimeSeparator(c.locale), c.time) << c.locale.name().toStdString();
    }
}

TEST(LocaleSeparatorsTest, FormatAndDirectionMarksAreNeverTheSeparator)
{
    // Formats as a right-to-left locale may write them; without a visible separator the defaults hold.
    struct Case {
        QString format;
        QString date;
    };
    // The fallback is "/" for each row, so the "." and "-" rows prove that the separator was read
    // from the format.
    for (const Case &c : {Case{QString::fromUtf16(u"d\u200F/M\u200F/yyyy"), "/"},
                          Case{QString::fromUtf16(u"\u061Cd\u061C.M\u061C.yy"), "."},
                          Case{QString::fromUtf16(u"d\u200EM\u200Eyy"), "/"},
                          Case{QString::fromUtf16(u"\u202Bd\u202C-M-yy"), "-"}}) {
        EXPECT_EQ(SeparatorOfFormat(c.format, QStringLiteral("/")), c.date) << c.format.toStdString();
    }
}

} // namespace
