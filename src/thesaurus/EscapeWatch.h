#pragma once
// Watches for the Escape key while a long search runs on the main thread. While it exists, every
// Pressed() lets the event loop run once: windows repaint, and keys, mouse clicks and close
// requests are held back from every window (so nothing can start another command or close the
// form under the search); an Escape among them is remembered.
#include <QObject>

#include <functional>

namespace kiv
{
class Thesaurus;
}

class EscapeWatch final : public QObject
{
    Q_OBJECT
  public:
    EscapeWatch();
    ~EscapeWatch() override;

    // True once Escape has been pressed since the watch began or was Reset.
    bool Pressed();

    // Runs a search of the thesaurus with the watch as its Escape check: a search that Escape
    // interrupts reports not found.
    static bool Search(kiv::Thesaurus &thesaurus, const std::function<bool()> &search);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    bool pressed_ = false;
};
