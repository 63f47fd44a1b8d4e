/*
 * Translates between the program's own font descriptions and QFont. A standard font is mapped by
 * family to a system font or a generic face; a stored record is decoded into attributes and those
 * are set on a new QFont, and StoredRecordOf goes the other way.
 */
#include "layout/QtFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

QFont FontForStandard(const kiv::StandardFont &standard)
{
    using F = kiv::StandardFont::Family;
    QFont font;
    switch (standard.family) {
    case F::SystemFixed:
    case F::SystemMonospaced:
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        break;
    case F::SystemProportional:
        font = QApplication::font();
        break;
    case F::Courier:
        font = QFont(QStringLiteral("Monospace"));
        // The style hint steers Qt to a similar face when no font of this name is installed.
        font.setStyleHint(QFont::TypeWriter);
        break;
    case F::Helv:
        font = QFont(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        break;
    case F::TmsRmn:
        font = QFont(QStringLiteral("Serif"));
        font.setStyleHint(QFont::Serif);
        break;
    case F::Symbol:
        font = QFont(QStringLiteral("Symbol"));
        break;
    }
    // Without a positive size the font keeps the one it was created with; Qt accepts no point size
    // of zero or less.
    if (standard.pointSize > 0)
        font.setPointSize(standard.pointSize);
    font.setItalic(standard.italic);
    font.setBold(standard.bold);
    return font;
}

bool FontFromStoredRecord(const QByteArray &stored, QFont &font)
{
    // Decoding goes into a local, so `font` keeps its value when the record is rejected.
    kiv::FontAttributes attributes;
    if (!kiv::DecodeFontRecord(std::string_view(stored.constData(), static_cast<size_t>(stored.size())),
                               attributes))
        return false;
    font = QFont(QString::fromLatin1(attributes.face.c_str()));
    if (attributes.heightPixels > 0)
        font.setPixelSize(attributes.heightPixels);
    font.setItalic(attributes.italic);
    font.setBold(attributes.bold);
    font.setUnderline(attributes.underline);
    font.setStrikeOut(attributes.strikeout);
    return true;
}

QByteArray StoredRecordOf(const QFont &font)
{
    kiv::FontAttributes attributes;
    attributes.face = font.family().toLatin1().toStdString();
    // A font set in points reports -1 as its own pixel size; QFontInfo gives the size of the font
    // actually matched.
    attributes.heightPixels = QFontInfo(font).pixelSize();
    attributes.averageWidth = QFontMetrics(font).averageCharWidth();
    attributes.italic = font.italic();
    attributes.bold = font.bold();
    attributes.underline = font.underline();
    attributes.strikeout = font.strikeOut();
    const std::string bytes = kiv::EncodeFontRecord(attributes);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
