#pragma once
// Every form and message box of the program gets the frame of a dialog: a title and a close
// button, no minimize or maximize button, and the size it opens with (dialogs with a size grip
// stay resizable). Done in one place, as each
// dialog is about to appear, so that no form (nor Qt's own boxes) can be left out.
#include <QObject>

class QCoreApplication;

class FormDecorations final : public QObject
{
  public:
    // Watches every window of the application from now on.
    static void Install(QCoreApplication &application);

    // The window flags a dialog gets.
    static constexpr Qt::WindowFlags Flags =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    using QObject::QObject;
};
