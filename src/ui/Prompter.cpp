/*
 * Routes questions and alarms to the prompter in force and implements the real one with Qt's
 * dialogs. The static helpers go through Current(), so an installed replacement receives their
 * boxes too. The real dialogs block until the user has answered.
 */
#include "ui/Prompter.h"

#include "ui/FileExistsForm.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace
{
QtPrompter realPrompter;
Prompter *installed = &realPrompter;
} // namespace

Prompter &Prompter::Current()
{
    return *installed;
}

void Prompter::Install(Prompter *prompter)
{
    // The pointer is not owned: an installed prompter must stay alive until another is installed,
    // and null brings the real one back.
    installed = prompter ? prompter : &realPrompter;
}

void Prompter::FileError(QWidget *owner, const QString &text)
{
    Current().Ask(owner, QStringLiteral("Error"), text, Buttons::Ok, Icon::Warning);
}

void Prompter::ErrorBox(QWidget *owner, const QString &text)
{
    Current().Ask(owner, QStringLiteral("ERROR"), text.left(79), Buttons::Ok, Icon::None);
}

Prompter::Answer QtPrompter::Ask(QWidget *owner, const QString &title, const QString &text, Buttons buttons,
                                 Icon icon)
{
    QMessageBox box(owner);
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(icon == Icon::Warning       ? QMessageBox::Warning
                : icon == Icon::Question    ? QMessageBox::Question
                : icon == Icon::Information ? QMessageBox::Information
                                            : QMessageBox::NoIcon);
    // With a single button the result of exec() does not matter: closing the box also answers Ok.
    if (buttons == Buttons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return Answer::Ok;
    }
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter and Escape both answer No here, so going on takes a deliberate Yes.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        // Here Enter answers Yes, while Escape or closing the box gives Cancel, which stays
        // distinct from No.
        box.setEscapeButton(QMessageBox::Cancel);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

QStringList QtPrompter::OpenFiles(QWidget *owner, const QString &title, bool multiple)
{
    if (multiple)
        return QFileDialog::getOpenFileNames(owner, title);
    const QString one = QFileDialog::getOpenFileName(owner, title);
    // A cancelled dialog gives an empty name; wrapped in a list it would look like one chosen
    // file.
    return one.isEmpty() ? QStringList() : QStringList{one};
}

QString QtPrompter::SaveAsFile(QWidget *owner, const QString &title, const QString &preset,
                               bool confirmOverwrite)
{
    return QFileDialog::getSaveFileName(owner, title, preset, QString(), nullptr,
                                        confirmOverwrite ? QFileDialog::Options()
                                                         : QFileDialog::DontConfirmOverwrite);
}

void QtPrompter::Alarm()
{
    QApplication::beep();
}

int QtPrompter::FileExists(QWidget *owner, int &separator)
{
    // The form writes the separator before exec() returns, so the caller can read both answers
    // right after this call.
    FileExistsForm form(owner, separator);
    return form.exec();
}
