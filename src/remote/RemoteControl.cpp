#include "remote/RemoteControl.h"

#include "app/Editor.h"

RemoteControl::RemoteControl(Editor &editor) : QObject(&editor), editor_(editor) {}

RemoteControl::~RemoteControl() = default;

void RemoteControl::StartPipe() {}

void RemoteControl::SaveAllAndExit() {}
