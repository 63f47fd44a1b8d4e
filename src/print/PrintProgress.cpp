/*
 * Follows a print job from the user interface thread with a timer, so the job's thread never
 * touches a widget. Each tick of Poll either updates the status bar and the box or, once the job
 * is done, hands over to Finish, which reports the outcome.
 */
#include "print/PrintProgress.h"

#include "chrome/StatusBar.h"
#include "print/PrintJob.h"
#include "ui/Prompter.h"
#include "ui/Workspace.h"

#include <QProgressDialog>

namespace
{

// How often the status bar and the box follow the print.
constexpr int PollMs = 100;

} // namespace

PrintProgress::PrintProgress(Workspace &workspace, std::unique_ptr<kiv::PrintJob> job)
    : workspace_(workspace), job_(std::move(job))
{
    connect(&poll_, &QTimer::timeout, this, &PrintProgress::Poll);
    poll_.start(PollMs);
    workspace_.StatusBarWidget()->ShowMessage(QStringLiteral("Printing to %1").arg(Destination()));
}

PrintProgress::~PrintProgress()
{
    // The box is a child of the main window and may already have gone with it; the QPointer is
    // then null and nothing is deleted twice.
    delete box_;
}

QProgressDialog *PrintProgress::Box() const
{
    return box_;
}

QString PrintProgress::Destination() const
{
    return QString::fromStdString(job_->Target().Describe());
}

void PrintProgress::Cancel()
{
    // This only asks the job to stop. Polling goes on until the job is done, and Finish then
    // reports the end.
    job_->Cancel();
    workspace_.StatusBarWidget()->ShowMessage(
        QStringLiteral("Cancelling the print to %1").arg(Destination()));
}

void PrintProgress::Poll()
{
    if (job_->Done()) {
        Finish();
        return;
    }
    // Keeps the cancelling message in the status bar instead of overwriting it with a percentage.
    if (job_->Cancelled())
        return;
    const size_t total = job_->Total();
    // An empty print counts as 100 and avoids dividing by zero; 300 of 1200 bytes gives 25.
    const int percent = total == 0 ? 100 : static_cast<int>(job_->Sent() * 100 / total);
    workspace_.StatusBarWidget()->ShowMessage(
        QStringLiteral("Printing to %1: %2%").arg(Destination()).arg(percent));
    // A print that is not through at the first look gets its box; a quick one never flashes it.
    if (!box_) {
        box_ = new QProgressDialog(QStringLiteral("Printing to %1").arg(Destination()),
                                   QStringLiteral("Cancel"), 0, 100, &workspace_.Window());
        box_->setWindowTitle(QStringLiteral("Print"));
        // With a modal box, setValue would process events from inside Poll.
        box_->setWindowModality(Qt::NonModal);
        box_->setAutoClose(false);
        box_->setAutoReset(false);
        box_->setMinimumDuration(0);
        connect(box_, &QProgressDialog::canceled, this, &PrintProgress::Cancel);
        box_->show();
    }
    box_->setValue(percent);
}

void PrintProgress::Finish()
{
    // Stopped first, so that no later tick can enter Finish again while an error is being shown.
    poll_.stop();
    if (box_) {
        // Closing the box is no cancel.
        disconnect(box_, nullptr, this, nullptr);
        box_->deleteLater();
        box_ = nullptr;
    }
    StatusBar *status = workspace_.StatusBarWidget();
    const std::string &failure = job_->Failure();
    busy_ = false;
    // Tested before Cancelled, so a cancel that came too late to stop anything is reported as
    // printed.
    if (failure.empty()) {
        status->ShowMessage(QStringLiteral("Printed to %1").arg(Destination()));
    } else if (job_->Cancelled()) {
        status->ShowMessage(QStringLiteral("Printing to %1 cancelled").arg(Destination()));
    } else {
        status->ShowMessage(QString());
        Prompter::FileError(&workspace_.Window(), QString::fromStdString(failure));
    }
}
