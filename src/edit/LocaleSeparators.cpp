#include "edit/LocaleSeparators.h"

namespace
{

// Right-to-left locales put direction marks (U+200F, U+061C) around their separators; they are
// invisible format characters, never the separator itself.
bool IsInvisible(QChar c)
{
    return c.category() == QChar::Other_Format || c.category() == QChar::Other_Control;
}

} // namespace

QString SeparatorOfFormat(const QString &format, const QString &fallback)
{
    for (const QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\'') && !IsInvisible(c))
            return QString(c);
    return fallback;
}

QString LocaleDateSeparator(const QLocale &locale)
{
    return SeparatorOfFormat(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
}

QString LocaleTimeSeparator(const QLocale &locale)
{
    return SeparatorOfFormat(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
}
