#pragma once
// A print on its way to its port, shown while it runs: the status bar says where it goes and how
// much has gone, and a box offers to cancel it. The editor stays usable all the while. At the end
// a failure is shown as a file error; a cancelled print is only noted in the status bar.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

namespace kiv
{
class PrintJob;
}
class QProgressDialog;
class Workspace;

class PrintProgress final : public QObject
{
    Q_OBJECT
  public:
    PrintProgress(Workspace &workspace, std::unique_ptr<kiv::PrintJob> job);
    ~PrintProgress() override;

    // Until the end of the print has been shown.
    bool Busy() const { return busy_; }
    // The box with its Cancel button, while one is up.
    QProgressDialog *Box() const;
    void Cancel();

  private:
    void Poll();
    void Finish();
    QString Destination() const;

    Workspace &workspace_;
    std::unique_ptr<kiv::PrintJob> job_;
    QTimer poll_;
    QPointer<QProgressDialog> box_;
    bool busy_ = true;
};
