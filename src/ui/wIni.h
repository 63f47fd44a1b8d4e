#pragma once
// The settings file KIV.INI: every change is written at once. A file that cannot be written is
// reported once, naming its path; the settings then live on for the run but are never written
// anywhere else. A file that cannot be read whole is reported as damaged: what could be read is
// used, and the next change writes it anew.
#include "ui/SettingsKeys.h"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <memory>

class QWidget;

class wIni
{
  public:
    explicit wIni(const QString &path);
    ~wIni();

    const QString &Path() const { return path_; }

    int32_t GetInt(const char *name, int32_t fallback) const;
    void SetInt(const char *name, int32_t value);
    // A setting through the table of known entries (16-bit entries keep their low 16 bits).
    int32_t Get(const kiv::IntSetting &setting) const;
    void Set(const kiv::IntSetting &setting, int32_t value) { SetInt(setting.name, value); }

    // Empty when absent.
    QString GetString(const char *name) const;
    void SetString(const char *name, const QString &text);
    bool HasString(const char *name) const;
    QByteArray GetData(const char *name) const;
    void SetData(const char *name, const QByteArray &data);

    bool HasSize(const char *section) const;
    // Applies a stored size and position; a width or an x of 0 counts as absent. A window stored
    // maximized gets its normal placement and is then maximized.
    bool RestoreWindow(QWidget *frame, const char *section) const;
    // Stores the normal placement of the frame, and whether it is maximized (a maximized window
    // on X11 really is at x = 0, which would count as no placement at all).
    void SaveWindow(const QWidget *frame, const char *section);
    // Forms keep only their position; without one the caller places the form.
    bool RestorePosition(QWidget *form, const char *section) const;
    void SavePosition(const QWidget *form, const char *section);

    // Called when the file is damaged or a write fails; the window layer shows the message.
    // Tests read it.
    void (*reportProblem)(const QString &message) = nullptr;
    // Reports a file found damaged when it was read; call once reportProblem is set.
    void ReportDamage();
    bool Damaged() const { return damaged_; }

  private:
    void Write(const QString &key, const QVariant &value);
    bool ReadPair(const char *section, const char *key, int32_t &a, int32_t &b) const;
    void WritePair(const char *section, const char *key, int32_t a, int32_t b);

    void Report(const QString &message);

    QString path_;
    std::unique_ptr<QSettings> settings_;
    bool damaged_ = false;
    bool failureReported_ = false;
};
