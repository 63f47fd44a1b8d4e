#pragma once
// The date and time separators of the user's locale, which the Insert menu's date/time formats
// write for "/" and ":".
#include <QLocale>
#include <QString>

// The first character of the locale's short date format that is neither a field letter, a blank
// nor a quote ("." for dd.MM.yy); "/" when there is none.
QString LocaleDateSeparator(const QLocale &locale = QLocale::system());

// The same for the short time format ("." for H.mm); ":" when there is none.
QString LocaleTimeSeparator(const QLocale &locale = QLocale::system());
