#pragma once
// The date and time separators of the user's locale, which the Insert menu's date/time formats
// write for "/" and ":".
#include <QLocale>
#include <QString>

// The first character of the locale's short date format that is neither a field letter, a blank,
// a quote nor an invisible format or direction mark ("." for dd.MM.yy); "/" when there is none.
QString LocaleDateSeparator(const QLocale &locale = QLocale::system());

// The same for the short time format ("." for H.mm); ":" when there is none.
QString LocaleTimeSeparator(const QLocale &locale = QLocale::system());

// The separator of a date or time format by the rule above; `fallback` when it holds none.
QString SeparatorOfFormat(const QString &format, const QString &fallback);
