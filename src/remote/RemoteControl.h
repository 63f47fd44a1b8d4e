#pragma once
// The window side of remote editing: serves the command pipe for the main window, carries out
// the commands that arrive through it, and ends a remote edit with the switch back to the caller
// and the reply "OK".
#include "remote/CallerWindow.h"
#include "remote/RemoteCommand.h"

#include <QObject>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class Document;
class DocumentLayout;
class Workspace;

namespace kiv
{
class PipeServer;
}

class RemoteControl final : public QObject
{
    Q_OBJECT
  public:
    RemoteControl(Workspace &workspace, DocumentLayout &layout);
    ~RemoteControl() override;

    // Serves the pipe (/P) and enters remote mode. When another editor already serves the name,
    // or the pipe cannot be made, the editor goes on in remote mode without a pipe.
    void StartPipe();
    // Save all & exit in remote mode: saves and closes every document, switches back to the caller
    // and replies "OK" to it.
    void SaveAllAndExit();

    // Tests serve the pipe in a directory of their own; call before StartPipe.
    void SetPipeDirectory(const std::string &directory) { pipeDirectory_ = directory; }
    bool Serving() const { return server_ != nullptr; }

    // The remote edit in progress: the ids named by /: (0 when none) and whether files from the
    // pipe open read-only.
    uint32_t CallerId() const { return caller_; }
    uint32_t AlternateId() const { return alternate_; }
    bool OpenReadOnly() const { return openReadOnly_; }
    // Cleared by the hidden-start switch: a remote edit that ends hides the window again.
    void SetStartVisible(bool visible) { startVisible_ = visible; }

  protected:
    void customEvent(QEvent *event) override;

  private:
    // Runs the queued commands one after another; a command that waits in a dialog holds back
    // the ones after it, so that they are carried out in the order sent.
    void RunPending();
    void Execute(const std::string &text);
    Document *TopDocument() const;
    void Show();
    void SetCallerIds(const std::string &argument);
    void AddField(const std::string &entry);
    void TileAndResize(kiv::TileDirection direction, const std::string &argument, Document *top);
    void OpenFile(const std::string &name);
    void EndRemoteEdit();
    void Reply();

    Workspace &workspace_;
    DocumentLayout &layout_;
    bool startVisible_ = true;
    std::unique_ptr<kiv::PipeServer> server_;
    std::string pipeDirectory_;
    kiv::CallerWindow callerWindow_;
    uint32_t caller_ = 0;
    uint32_t alternate_ = 0;
    bool openReadOnly_ = false;
    std::deque<std::string> pending_;
    bool busy_ = false;
};
