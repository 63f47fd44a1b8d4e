#include "ui/FormDecorations.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QWindow>

void FormDecorations::Install(QCoreApplication &application)
{
    application.installEventFilter(new FormDecorations(&application));
}

bool FormDecorations::eventFilter(QObject *watched, QEvent *event)
{
    // The show event comes before the window is mapped, while the window manager can still be
    // told how to frame it.
    if (event->type() != QEvent::Show)
        return false;
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (!dialog || !dialog->isWindow())
        return false;
    if (dialog->windowFlags() != Flags) {
        dialog->overrideWindowFlags(Flags);
        if (QWindow *window = dialog->windowHandle())
            window->setFlags(Flags);
    }
    // A window that cannot change its size cannot be maximized either. Dialogs with a size grip
    // (Qt's file and font dialogs) are meant to be resized and stay so.
    if (!dialog->isSizeGripEnabled() &&
        (dialog->minimumSize() != dialog->size() || dialog->maximumSize() != dialog->size()))
        dialog->setFixedSize(dialog->size());
    return false;
}
