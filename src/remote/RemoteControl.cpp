#include "remote/RemoteControl.h"

#include "document/Document.h"
#include "edit/MleWindow.h"
#include "layout/DocumentLayout.h"
#include "platform/DataFiles.h"
#include "platform/QtFileName.h"
#include "remote/PipeCommandEvent.h"
#include "remote/PipeServer.h"
#include "ui/ColorTable.h"
#include "ui/Prompter.h"
#include "ui/Workspace.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QPointer>
#include <cerrno>
#include <cstdio>
#include <utility>

RemoteControl::RemoteControl(Workspace &workspace, DocumentLayout &layout)
    : QObject(&workspace.Window()), workspace_(workspace), layout_(layout)
{
}

RemoteControl::~RemoteControl()
{
    // The pipe thread posts to this object: it ends before the object does.
    server_.reset();
}

void RemoteControl::StartPipe()
{
    if (server_)
        return;
    kiv::PipeServer::Options options;
    options.directory = pipeDirectory_;
    options.handlerConfirms = true; // RunPending says when each command has been carried out
    // Runs on the pipe thread: only hand the text over; the main thread carries it out.
    auto post = [this](std::string command) {
        QCoreApplication::postEvent(this, new PipeCommandEvent(std::move(command)));
    };
    server_ = std::make_unique<kiv::PipeServer>(post, options);
    const int error = server_->Start();
    if (error == 0)
        return;
    // Another editor serving the name is the expected case and goes unmentioned; anything else
    // is worth a line for whoever reads the diagnostics.
    if (error != EADDRINUSE)
        std::fprintf(stderr, "kiv: the command pipe is not served: %s\n", server_->StartErrorText().c_str());
    server_.reset();
    kiv::EnterRemoteMode();
}

void RemoteControl::customEvent(QEvent *event)
{
    if (event->type() != PipeCommandEvent::EventType())
        return;
    pending_.push_back(static_cast<PipeCommandEvent *>(event)->Command());
    RunPending();
}

void RemoteControl::RunPending()
{
    if (busy_)
        return; // the command in progress runs this one when it ends
    busy_ = true;
    while (!pending_.empty()) {
        const std::string text = std::move(pending_.front());
        pending_.pop_front();
        Execute(text);
        // Only now does the pipe thread read the next message.
        if (server_)
            server_->CommandDone();
    }
    busy_ = false;
}

void RemoteControl::Execute(const std::string &text)
{
    using Kind = kiv::RemoteCommand::Kind;
    std::printf("Command: '%s'\n", text.c_str());
    const kiv::RemoteCommand command = kiv::ParseRemoteCommand(text);
    const QPointer<Document> top = TopDocument();
    switch (command.kind) {
    case Kind::None:
    case Kind::Ignored:
        break;
    case Kind::Show:
        Show();
        break;
    case Kind::Hide:
        workspace_.Window().hide();
        break;
    case Kind::CallerId:
        SetCallerIds(command.argument);
        break;
    case Kind::Colors:
        workspace_.SetDefaultColors(command.argument);
        break;
    case Kind::Font:
        workspace_.SetDefaultFont(kiv::ReadDecimal(command.argument));
        break;
    case Kind::TileHorizontally:
        TileAndResize(kiv::TileDirection::Horizontal, command.argument, top);
        break;
    case Kind::TileVertically:
        TileAndResize(kiv::TileDirection::Vertical, command.argument, top);
        break;
    case Kind::AddField:
        AddField(command.argument);
        break;
    case Kind::Editable:
        openReadOnly_ = false;
        break;
    case Kind::ReadOnly:
        openReadOnly_ = true;
        break;
    case Kind::Tile:
        workspace_.TileDocuments();
        break;
    case Kind::Quit:
        workspace_.PostQuit();
        break; // no questions: unsaved changes are dropped
    case Kind::OpenFile:
        OpenFile(command.argument);
        break;
    }
}

Document *RemoteControl::TopDocument() const
{
    // Commands arrive while the main window is hidden or another program has the focus, when the
    // desktop reports no active document; the current one is the one on top all the same.
    return qobject_cast<Document *>(workspace_.Desktop()->currentSubWindow());
}

void RemoteControl::Show()
{
    // The window active now is the caller's way back when it has no window of its own.
    callerWindow_.NoteActiveWindow();
    if (workspace_.Window().isMinimized())
        workspace_.Window().setWindowState(workspace_.Window().windowState() & ~Qt::WindowMinimized);
    if (workspace_.Window().isHidden())
        workspace_.Window().show();
    workspace_.Window().raise();
    workspace_.Window().activateWindow();
    if (Document *doc = TopDocument())
        doc->Mle()->setFocus();
}

void RemoteControl::SetCallerIds(const std::string &argument)
{
    const kiv::CallerIds ids = kiv::ParseCallerIds(argument);
    caller_ = ids.caller;
    if (ids.alternate)
        alternate_ = *ids.alternate;
    std::printf("PID = %u (%u)", caller_, alternate_);
    std::fflush(stdout);
}

void RemoteControl::AddField(const std::string &entry)
{
    if (Document *doc = TopDocument())
        doc->Fields().append(QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
}

void RemoteControl::TileAndResize(kiv::TileDirection direction, const std::string &argument, Document *top)
{
    // Tiles in the direction asked for without changing the tile mode the user chose.
    const int mode = layout_.TileMode();
    layout_.SetTileMode(direction == kiv::TileDirection::Horizontal ? 0 : 1);
    workspace_.TileDocuments();
    layout_.SetTileMode(mode);

    const QSize area = workspace_.Desktop()->viewport()->size();
    const QRect frame = top ? top->geometry() : QRect();
    const auto size =
        kiv::TileResizeSize(direction, argument, static_cast<int>(workspace_.Documents().size()),
                            top != nullptr, {area.width(), area.height()}, {frame.width(), frame.height()});
    if (!size)
        return;
    // The tiling has just suspended the border adjustment, so the neighbours stay where they are.
    DocumentLayout::PostRelease(top);
    layout_.ResizeFrame(*top, size->width, size->height);
}

void RemoteControl::OpenFile(const std::string &name)
{
    // The name is opened as a file, without the doubled "/" that marks an absolute path in a
    // message; the document reports a file it cannot read and leaves nothing behind.
    const std::string path = kiv::UndoubledPath(name);
    workspace_.OpenDocument(kiv::FileNameToQString(path), openReadOnly_);
}

void RemoteControl::SaveAllAndExit()
{
    // Pipe commands that arrive while a save asks something wait until the edit has ended.
    const bool wasBusy = std::exchange(busy_, true);
    EndRemoteEdit();
    busy_ = wasBusy;
    RunPending();
}

void RemoteControl::EndRemoteEdit()
{
    // The window stays until everything is saved, so that a failed save leaves the document in
    // front of the user.
    if (!workspace_.Documents().isEmpty() && !workspace_.SaveAllAndCloseDocuments())
        return;
    const bool hide = !startVisible_;
    if (caller_ == 0) {
        if (hide)
            workspace_.Window().hide();
        return;
    }
    std::printf("pid = %u (%u)", caller_, alternate_);
    std::fflush(stdout);
    // Asked for while the editor still has the focus, the window manager lets the activation
    // through; hidden first, the focus would already have gone elsewhere.
    callerWindow_.SwitchBack(caller_, alternate_);
    if (hide)
        workspace_.Window().hide();
    caller_ = 0;
    alternate_ = 0;
    Reply();
}

void RemoteControl::Reply()
{
    if (!server_)
        return; // without a pipe no caller can be waiting
    if (const int error = server_->WriteReply())
        Prompter::ErrorBox(&workspace_.Window(),
                           QString::asprintf("Pipe write \"OK\" failed (erc=%d)", error));
}
