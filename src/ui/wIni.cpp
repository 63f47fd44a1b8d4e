/*
 * Reads and writes settings through a QSettings object on one INI file. Every setter ends in
 * Write, which syncs at once and checks the outcome; reads come straight from the QSettings
 * object. Write failures and damage share Report, which speaks once in the object's lifetime, so
 * reportProblem has to be set before the first write or ReportDamage.
 */
#include "ui/wIni.h"

#include <QFileInfo>
#include <QWidget>
#include <QtEndian>

namespace
{
// The slash separates group and key in QSettings, so a single value is stored under the key "." in
// a section named after the entry.
QString SingleKey(const char *name)
{
    return QString::fromLatin1(name) + QStringLiteral("/.");
}
QString SectionKey(const char *section, const char *key)
{
    return QString::fromLatin1(section) + QLatin1Char('/') + QString::fromLatin1(key);
}
} // namespace

wIni::wIni(const QString &path)
    : path_(path), settings_(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
    // The file is read on first use; only then does the status say whether it could be.
    settings_->childGroups();
    // Only a format error counts as damage; a file that cannot be accessed shows up when a write
    // fails.
    damaged_ = settings_->status() == QSettings::FormatError;
}

wIni::~wIni() = default;

void wIni::Report(const QString &message)
{
    if (failureReported_)
        return;
    // Set even when no handler is there, so that message is lost and later ones stay silent too.
    failureReported_ = true;
    if (reportProblem)
        reportProblem(message);
}

void wIni::ReportDamage()
{
    if (damaged_)
        Report(
            QStringLiteral("Settings file %1 is damaged: what could be read is used, and it is written anew")
                .arg(QFileInfo(path_).absoluteFilePath()));
}

void wIni::Write(const QString &key, const QVariant &value)
{
    settings_->setValue(key, value);
    // setValue alone changes only memory; sync writes the file and brings the status up to date.
    settings_->sync();
    QSettings::Status status = settings_->status();
    if (status == QSettings::FormatError) {
        // The damage read at the start hides any later write failure; a fresh read of a file
        // that was damaged tells whether it has been written anew.
        auto fresh = std::make_unique<QSettings>(path_, QSettings::IniFormat);
        fresh->childGroups();
        if (fresh->status() == QSettings::NoError) {
            // Replacing the object drops its old format error, so later writes are judged on their
            // own. If the fresh read fails, the old object stays, with the unsaved values in it.
            settings_ = std::move(fresh);
            damaged_ = false;
            status = QSettings::NoError;
        } else {
            status = QSettings::AccessError;
        }
    }
    if (status == QSettings::NoError)
        return;
    // An empty name (a bare /I) names no file at all; say so rather than show an empty path.
    Report(path_.isEmpty()
               ? QStringLiteral(
                     "Settings cannot be written: the settings file name is empty (/I without a path)")
               : QStringLiteral("Settings cannot be written to %1").arg(QFileInfo(path_).absoluteFilePath()));
}

int32_t wIni::GetInt(const char *name, int32_t fallback) const
{
    bool ok = false;
    const qlonglong value = settings_->value(SingleKey(name)).toLongLong(&ok);
    // A missing or non-numeric entry gives the fallback. A number beyond 32 bits keeps its low 32
    // bits: 4294967297 reads as 1.
    return ok ? static_cast<int32_t>(value) : fallback;
}

void wIni::SetInt(const char *name, int32_t value)
{
    Write(SingleKey(name), value);
}

int32_t wIni::Get(const kiv::IntSetting &setting) const
{
    const int32_t value = GetInt(setting.name, setting.fallback);
    // The fallback passes through the same narrowing as a stored value.
    return setting.sixteenBits ? kiv::KeepLow16(value) : value;
}

QString wIni::GetString(const char *name) const
{
    const QVariant v = settings_->value(SingleKey(name));
    return v.isValid() ? v.toString() : QString();
}

bool wIni::HasString(const char *name) const
{
    // Tells a missing entry from an empty one; GetString returns an empty string for both.
    return settings_->contains(SingleKey(name));
}

void wIni::SetString(const char *name, const QString &text)
{
    Write(SingleKey(name), text);
}

QByteArray wIni::GetData(const char *name) const
{
    return settings_->value(SingleKey(name)).toByteArray();
}

void wIni::SetData(const char *name, const QByteArray &data)
{
    Write(SingleKey(name), data);
}

bool wIni::ReadPair(const char *section, const char *key, int32_t &a, int32_t &b) const
{
    const QByteArray data = settings_->value(SectionKey(section, key)).toByteArray();
    // Data of any other length leaves a and b untouched, so callers that start them at 0 can take
    // 0 as absent.
    if (data.size() != 8)
        return false;
    a = qFromLittleEndian<qint32>(data.constData());
    b = qFromLittleEndian<qint32>(data.constData() + 4);
    return true;
}

void wIni::WritePair(const char *section, const char *key, int32_t a, int32_t b)
{
    QByteArray data(8, '\0');
    // The byte order is fixed, so the file reads alike on every machine: 640 is stored as 80 02 00
    // 00.
    qToLittleEndian<qint32>(a, data.data());
    qToLittleEndian<qint32>(b, data.data() + 4);
    Write(SectionKey(section, key), data);
}

bool wIni::HasSize(const char *section) const
{
    // Only the presence of a well-formed pair counts; a stored width of 0 passes here, though
    // RestoreWindow ignores it.
    int32_t w, h;
    return ReadPair(section, "SIZE", w, h);
}

bool wIni::RestoreWindow(QWidget *frame, const char *section) const
{
    int32_t w = 0, h = 0, x = 0, y = 0;
    ReadPair(section, "SIZE", w, h);
    ReadPair(section, "POS", x, y);
    const bool placed = w != 0 && x != 0;
    if (placed) {
        // The normal placement goes in before the maximized state, so that the window has it to
        // return to.
        frame->resize(w, h);
        frame->move(x, y);
    }
    bool ok = false;
    if (settings_->value(SectionKey(section, kiv::Settings::MaximizedKey)).toInt(&ok) != 0 && ok) {
        frame->setWindowState(frame->windowState() | Qt::WindowMaximized);
        // True even without a stored placement, since a maximized window needs none from the
        // caller.
        return true;
    }
    return placed;
}

void wIni::SaveWindow(const QWidget *frame, const char *section)
{
    const bool maximized = frame->isMaximized();
    // While maximized, the placement to keep is the one the window goes back to.
    const QRect normal = maximized ? frame->normalGeometry() : QRect();
    // When maximized without a valid normal geometry, neither branch runs and the SIZE and POS
    // stored earlier remain.
    if (maximized && normal.isValid()) {
        // POS is where the frame goes (move), the normal geometry is that of its inside.
        const QPoint border = frame->geometry().topLeft() - frame->pos();
        // With the frame at (0, 0) and its inside at (4, 24), the border is (4, 24); a normal
        // inside at (54, 74) is then stored as POS (50, 50).
        WritePair(section, "SIZE", normal.width(), normal.height());
        WritePair(section, "POS", normal.x() - border.x(), normal.y() - border.y());
    } else if (!maximized) {
        WritePair(section, "SIZE", frame->width(), frame->height());
        WritePair(section, "POS", frame->x(), frame->y());
    }
    // Written as 0 as well, or an earlier 1 would maximize the window again next time.
    Write(SectionKey(section, kiv::Settings::MaximizedKey), maximized ? 1 : 0);
}

bool wIni::RestorePosition(QWidget *form, const char *section) const
{
    int32_t x = 0, y = 0;
    ReadPair(section, "POS", x, y);
    // A form stored at x = 0 is treated as never stored, whatever its y.
    if (x == 0)
        return false;
    form->move(x, y);
    return true;
}

void wIni::SavePosition(const QWidget *form, const char *section)
{
    WritePair(section, "POS", form->x(), form->y());
}
