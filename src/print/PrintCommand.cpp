#include "print/PrintCommand.h"

#include "document/Document.h"
#include "edit/MleWindow.h"
#include "print/PortStream.h"
#include "print/PrintForm.h"
#include "print/PrintPass.h"
#include "ui/Prompter.h"
#include "ui/Workspace.h"
#include "ui/wIni.h"

#include <QPointer>

PrintCommand::PrintCommand(Workspace &workspace)
    : workspace_(workspace), options_(kiv::PrintOptions::FromRecord(
                                 workspace.Settings().GetData(kiv::Settings::POPTIONS).toStdString()))
{
}

void PrintCommand::Print()
{
    QPointer<Document> doc = workspace_.TopDocument();
    if (!doc)
        return;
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
        kiv::PortStream port(kiv::ResolvePort(options_.port, entry, kiv::CharacterDeviceExists), patience_);
        std::string failure = port.Open();
        if (failure.empty()) {
            // Nothing may change the text while it is being sent.
            mle->setEnabled(false);
            const std::string bytes =
                kiv::PrintPass(mle->AllText().toStdU16String(), options_, doc->FileEncoding(),
                               static_cast<size_t>(selectionStart), static_cast<size_t>(selectionEnd));
            failure = port.Write(bytes);
            const std::string closing = port.Close();
            if (failure.empty())
                failure = closing;
            mle->setEnabled(true);
        }
        if (!failure.empty())
            Prompter::FileError(&workspace_.Window(), QString::fromStdString(failure));
    }
    const std::string record = options_.Record();
    settings.SetData(kiv::Settings::POPTIONS,
                     QByteArray(record.data(), static_cast<qsizetype>(record.size())));
    if (mle)
        mle->setFocus();
}
