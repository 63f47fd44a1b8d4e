#pragma once
// The accelerator keys of the key set in force, as shortcuts on the main window. Choosing the other
// set takes effect at once and is stored (KEYSET).
#include "ui/AcceleratorTable.h"

#include <QList>
#include <QObject>
#include <functional>

class QKeyEvent;
class QShortcut;
class QWidget;
class wIni;

class Accelerators final : public QObject
{
    Q_OBJECT
  public:
    // `run` carries out the command number of a key.
    Accelerators(QWidget &window, wIni &ini, std::function<void(int command)> run);

    // The set the settings file names.
    void Load();
    // Puts the set in force and stores it.
    void Choose(kiv::KeySet set);

    // Whether the key is an accelerator of the set in force: the edit control leaves these keys to
    // the main window.
    static bool IsAccelerator(const QKeyEvent *event);

  private:
    void Install(kiv::KeySet set);

    QWidget &window_;
    wIni &ini_;
    std::function<void(int)> run_;
    QList<QShortcut *> shortcuts_;
};
