#pragma once
// "Set Tabstops": the distance between tab stops in display pixels, 1 to 200. A number typed
// outside that range is brought into it when the dialog ends with OK.
#include <QDialog>
#include <functional>

class QSpinBox;

class TabStops final : public QDialog
{
    Q_OBJECT
  public:
    static constexpr int Field = 262;
    static constexpr int OkButton = 264;
    static constexpr int CancelButton = 265;
    static constexpr int Smallest = 1;
    static constexpr int Largest = 200;

    TabStops(QWidget *owner, int current);

    // The tab stop chosen, or 0 when cancelled.
    int Chosen() const { return chosen_; }

    // Shows the dialog modally; the tab stop chosen, or 0 when cancelled.
    static int Run(QWidget *owner, int current);
    // Where tests answer the form (see RunForm).
    static inline std::function<void(TabStops &)> answer;

  private:
    void Ok();

    QSpinBox *field_;
    int chosen_ = 0;
};
