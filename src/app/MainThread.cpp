/*
 * Creates the editor, applies the arguments to it from left to right, and runs the event loop
 * until the program ends. Two things are looked up ahead of that pass: the settings file, which
 * the editor needs when it is built, and a hidden start, which decides whether the window appears
 * before the files load. Crash recovery follows the opening of the files and comes before the
 * loop.
 */
#include "app/MainThread.h"

#include "app/CommandLine.h"
#include "app/Editor.h"
#include "document/Document.h"
#include "document/RecoveryOffer.h"
#include "edit/MleWindow.h"
#include "layout/DocumentLayout.h"
#include "platform/DataFiles.h"
#include "platform/QtFileName.h"
#include "platform/TextFile.h"
#include "remote/RemoteControl.h"
#include "ui/ColorTable.h"
#include "ui/Prompter.h"

#include <QApplication>

#include <algorithm>

int MainThread::Start()
{
    using Kind = kiv::StartupArgument::Kind;
    const auto args = kiv::ParseCommandLine(arguments_);
    const auto override = kiv::SettingsFileOverride(args);

    auto *editor = new Editor(kiv::FileNameToQString(kiv::SettingsFilePath(override)));
    kiv::RecordProgramDirectory(kiv::ProgramDirectory());
    bool startVisible = true;

    if (args.empty()) {
        editor->show();
        editor->raise();
    } else {
        // A window that is shown before the files load gives their text its final width at once;
        // showing it afterwards would lay out every line of a big file again.
        const bool startsHidden =
            std::any_of(args.begin(), args.end(), [](const auto &a) { return a.kind == Kind::HiddenStart; });
        if (!startsHidden) {
            editor->show();
            editor->raise();
            // The event loop is not running yet, so the events queued by showing the window are
            // delivered by hand before the first file loads.
            QApplication::sendPostedEvents();
        }
        bool readOnly = false;
        Document *first = nullptr;
        int count = 0;
        for (const auto &arg : args) {
            switch (arg.kind) {
            case Kind::HiddenStart:
                startVisible = false;
                editor->Remote().SetStartVisible(false);
                editor->hide();
                break;
            case Kind::Colors:
                editor->SetDefaultColors(arg.value);
                break;
            case Kind::Font:
                editor->SetDefaultFont(kiv::ReadDecimal(arg.value));
                break;
            // The two switches hold for the file names after them, until the next one: with
            // read-only, a, b, writable, c, the files a and b open read-only and c does not.
            case Kind::Writable:
                readOnly = false;
                break;
            case Kind::ReadOnly:
                readOnly = true;
                break;
            case Kind::Pipe:
                editor->StartPipe();
                break;
            case Kind::FileName: {
                const QString name = kiv::FileNameToQString(kiv::UndoubledPath(arg.value));
                if (!kiv::FileExists(arg.value)) {
                    Prompter::FileError(editor, QStringLiteral("File %1 does not exist").arg(name));
                    // This leaves only the switch, so the remaining arguments are still handled.
                    break;
                }
                // A file that fails to open is neither added to the recent files nor counted for
                // tiling.
                if (Document *doc = editor->OpenDocument(name, readOnly)) {
                    editor->AddRecentFile(name);
                    if (!first)
                        first = doc;
                    ++count;
                }
                break;
            }
            case Kind::SettingsFile:
            case Kind::Ignored:
                break;
            }
        }
        if (count > 1)
            editor->TileDocuments();
        if (startVisible) {
            editor->show();
            editor->raise();
        }
        // From here on a border the user drags takes its neighbours along.
        DocumentLayout::PostRelease(first);
        if (first && !editor->isVisible())
            first->Mle()->setFocus();
    }
    // Whatever the start, the text a crash left behind is offered back before anything else.
    RecoveryOffer::Run(*editor);
    QApplication::exec();
    // The editor's widgets have to go while the QApplication, which main owns, still exists.
    delete editor;
    return 0;
}
