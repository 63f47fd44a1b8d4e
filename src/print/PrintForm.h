#pragma once
// "Print File Options": the port, the source (all or the selected lines), the margins, the page
// length, the width and line numbers, over the print options record. OK writes the choices into
// the record; Cancel leaves it as it was.
#include "print/PrintOptions.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QSpinBox;

class PrintForm final : public QDialog
{
    Q_OBJECT
  public:
    // Control ids, kept as the controls' object names.
    static constexpr int FirstPortButton = 351; // 351..353: Lpt 1..3
    static constexpr int AllButton = 354;
    static constexpr int BlockButton = 355;
    static constexpr int TopField = 356;
    static constexpr int LengthField = 357;
    static constexpr int LeftField = 358;
    static constexpr int WidthField = 359;
    static constexpr int NumberBox = 360;
    static constexpr int OkButton = 1;
    static constexpr int CancelButton = 2;
    static constexpr int HelpButton = 998;

    // Source follows the selection every time: Block with one, else All (and then it cannot be
    // changed).
    PrintForm(QWidget *owner, kiv::PrintOptions &options, bool hasSelection);

    // Shows the form modally: 1 when the user pressed OK, 0 otherwise.
    static int Run(QWidget *owner, kiv::PrintOptions &options, bool hasSelection);

    // Where tests answer the form (see RunForm).
    static inline std::function<void(PrintForm &)> answer;

  private:
    void Save();
    QSpinBox *Field(int id, int maximum, int value);

    kiv::PrintOptions &options_;
    QButtonGroup *ports_;
    QButtonGroup *sources_;
    QGroupBox *sourceBox_;
    QCheckBox *number_;
    QSpinBox *top_;
    QSpinBox *length_;
    QSpinBox *left_;
    QSpinBox *width_;
};
