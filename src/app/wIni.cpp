/*
 * Reads and writes settings in an INI file through QSettings. Single values and window geometry
 * use two different key shapes, built by the two helpers below. The setters all end in Write,
 * which saves at once and reports a failure, while the getters give a fallback or an empty value
 * when an entry is missing.
 */
#include "app/wIni.h"

#include <QFileInfo>
#include <QWidget>
#include <QtEndian>

namespace
{
QString SingleKey(const char *name)
{
    // QSettings takes the part before the slash as the section, so DOC1 becomes a section of its
    // own holding one key named ".".
    return QString::fromLatin1(name) + QStringLiteral("/.");
}
QString SectionKey(const char *section, const char *key)
{
    return QString::fromLatin1(section) + QLatin1Char('/') + QString::fromLatin1(key);
}
} // namespace

wIni::wIni(const QString &path) : path_(path), settings_(path, QSettings::IniFormat) {}

void wIni::Write(const QString &key, const QVariant &value)
{
    settings_.setValue(key, value);
    // QSettings would otherwise write later; syncing now makes the status below tell about this
    // value.
    settings_.sync();
    if (settings_.status() == QSettings::NoError || failureReported_)
        return;
    // The flag is not reset here, so a run of failing writes gives one message and not one for
    // each setting.
    failureReported_ = true;
    // An empty name (a bare /I) names no file at all; say so rather than show an empty path.
    const QString message =
        path_.isEmpty()
            ? QStringLiteral(
                  "Settings cannot be written: the settings file name is empty (/I without a path)")
            : QStringLiteral("Settings cannot be written to %1").arg(QFileInfo(path_).absoluteFilePath());
    if (reportWriteFailure)
        reportWriteFailure(message);
}

int32_t wIni::GetInt(const char *name, int32_t fallback) const
{
    bool ok = false;
    // A missing entry and text that is no number both leave ok false. A number too big for 32 bits
    // keeps its low 32 bits: 4294967295 reads as -1.
    const qlonglong value = settings_.value(SingleKey(name)).toLongLong(&ok);
    return ok ? static_cast<int32_t>(value) : fallback;
}

void wIni::SetInt(const char *name, int32_t value)
{
    Write(SingleKey(name), value);
}

int32_t wIni::Get(const kiv::IntSetting &setting) const
{
    const int32_t value = GetInt(setting.name, setting.fallback);
    // The cut to 16 bits applies to the fallback too.
    return setting.sixteenBits ? kiv::KeepLow16(value) : value;
}

QString wIni::GetString(const char *name) const
{
    const QVariant v = settings_.value(SingleKey(name));
    return v.isValid() ? v.toString() : QString();
}

bool wIni::HasString(const char *name) const
{
    // GetString gives an empty text for a missing entry and for a stored empty one; this tells
    // them apart.
    return settings_.contains(SingleKey(name));
}

void wIni::SetString(const char *name, const QString &text)
{
    Write(SingleKey(name), text);
}

QByteArray wIni::GetData(const char *name) const
{
    return settings_.value(SingleKey(name)).toByteArray();
}

void wIni::SetData(const char *name, const QByteArray &data)
{
    Write(SingleKey(name), data);
}

bool wIni::ReadPair(const char *section, const char *key, int32_t &a, int32_t &b) const
{
    const QByteArray data = settings_.value(SectionKey(section, key)).toByteArray();
    // On failure a and b are left untouched, so callers that ignore the result set them to 0
    // first.
    if (data.size() != 8)
        return false;
    a = qFromLittleEndian<qint32>(data.constData());
    b = qFromLittleEndian<qint32>(data.constData() + 4);
    return true;
}

void wIni::WritePair(const char *section, const char *key, int32_t a, int32_t b)
{
    // The pair 1, 2 is stored as 01 00 00 00 02 00 00 00, whatever the byte order of the machine.
    QByteArray data(8, '\0');
    qToLittleEndian<qint32>(a, data.data());
    qToLittleEndian<qint32>(b, data.data() + 4);
    Write(SectionKey(section, key), data);
}

bool wIni::HasSize(const char *section) const
{
    int32_t w, h;
    return ReadPair(section, "SIZE", w, h);
}

bool wIni::RestoreWindow(QWidget *frame, const char *section) const
{
    int32_t w = 0, h = 0, x = 0, y = 0;
    ReadPair(section, "SIZE", w, h);
    if (w == 0)
        return false;
    // The position is read before the frame is touched, so without one the size is not applied
    // either.
    ReadPair(section, "POS", x, y);
    if (x == 0)
        return false;
    frame->resize(w, h);
    frame->move(x, y);
    return true;
}

void wIni::SaveWindow(const QWidget *frame, const char *section)
{
    WritePair(section, "SIZE", frame->width(), frame->height());
    WritePair(section, "POS", frame->x(), frame->y());
}

bool wIni::RestorePosition(QWidget *form, const char *section) const
{
    int32_t x = 0, y = 0;
    ReadPair(section, "POS", x, y);
    if (x == 0)
        return false;
    form->move(x, y);
    return true;
}

void wIni::SavePosition(const QWidget *form, const char *section)
{
    WritePair(section, "POS", form->x(), form->y());
}
