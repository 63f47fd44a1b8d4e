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
                          Case{QLocale(QLocale::Finnish, QLocale::Finland), ".", "."}}) {
        EXPECT_EQ(LocaleDateSeparator(c.locale), c.date) << c.locale.name().toStdString();
        EXPECT_EQ(LocaleTimeSeparator(c.locale), c.time) << c.locale.name().toStdString();
    }
}

} // namespace
