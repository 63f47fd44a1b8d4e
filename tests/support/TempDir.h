#pragma once
// A fresh directory for one test, removed afterwards, with small helpers for its files.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class TempDir
{
  public:
    QString Path(const QString &name) const { return dir_.filePath(name); }
    QString Write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(Path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return Path(name);
    }
    QByteArray Read(const QString &name) const
    {
        QFile f(name.startsWith('/') ? name : Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

  private:
    QTemporaryDir dir_;
};
