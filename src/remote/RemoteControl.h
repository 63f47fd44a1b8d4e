#pragma once
// The window side of remote editing: serves the command pipe for the main window, carries out
// the commands that arrive through it, and ends a remote edit.
#include <QObject>

class Editor;

class RemoteControl : public QObject {
    Q_OBJECT
public:
    explicit RemoteControl(Editor &editor);
    ~RemoteControl() override;

    // Starts serving the pipe (/P).
    void StartPipe();
    // Save all & exit in remote mode.
    void SaveAllAndExit();

private:
    Editor &editor_;
};
