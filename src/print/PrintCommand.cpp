/*
 * Takes a print from the dialog to a running job: the front document's text becomes bytes, and
 * these go with the resolved port to the progress object in printing_. The options are read from
 * the settings once, at construction, and written back after each accepted dialog.
 */
#include "print/PrintCommand.h"

#include "document/Document.h"
#include "edit/MleWindow.h"
#include "print/PrintForm.h"
#include "print/PrintJob.h"
#include "print/PrintPass.h"
#include "print/PrintProgress.h"
#include "ui/Workspace.h"
#include "ui/wIni.h"

#include <QPointer>
#include <QProgressDialog>

// Defined here, where the PrintProgress header is included, because destroying printing_ needs the
// complete type.
PrintCommand::~PrintCommand() = default;

PrintCommand::PrintCommand(Workspace &workspace)
    : workspace_(workspace), options_(kiv::PrintOptions::FromRecord(
                                 workspace.Settings().GetData(kiv::Settings::POPTIONS).toStdString()))
{
}

void PrintCommand::Print()
{
    // A QPointer turns null when its object is destroyed, so mle is tested again after the dialog,
    // during which the document may close.
    QPointer<Document> doc = workspace_.TopDocument();
    if (!doc)
        return;
    // One print at a time: while one runs, its box comes to the front.
    if (Busy()) {
        if (QProgressDialog *box = printing_->Box()) {
            box->raise();
            box->activateWindow();
        }
        return;
    }
    QPointer<MleWindow> mle = doc->Mle();
    const auto [selectionStart, selectionEnd] = mle->GetSelection();
    if (PrintForm::Run(&workspace_.Window(), options_, selectionStart != selectionEnd) != 1) {
        if (mle)
            mle->setFocus();
        return;
    }
    wIni &settings = workspace_.Settings();
    if (mle) {
        const std::string entry =
            settings.GetString(kiv::PortName(options_.port).c_str()).trimmed().toStdString();
        // The bytes are made from the text as it is now, so the text may go on changing (or the
        // document close) while they go out.
        std::string bytes =
            kiv::PrintPass(mle->AllText().toStdU16String(), options_, doc->FileEncoding(),
                           static_cast<size_t>(selectionStart), static_cast<size_t>(selectionEnd));
        printing_ = std::make_unique<PrintProgress>(
            workspace_, std::make_unique<kiv::PrintJob>(
                            kiv::ResolvePort(options_.port, entry, kiv::CharacterDeviceExists),
                            std::move(bytes), patience_));
    }
    // Stored even when the editor window has gone meanwhile, since the user did accept these
    // options.
    const std::string record = options_.Record();
    settings.SetData(kiv::Settings::POPTIONS,
                     QByteArray(record.data(), static_cast<qsizetype>(record.size())));
    if (mle)
        mle->setFocus();
}

bool PrintCommand::Busy() const
{
    // printing_ stays set after a job has ended, so the pointer alone does not tell whether one is
    // running.
    return printing_ && printing_->Busy();
}
