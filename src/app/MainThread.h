#pragma once
// The start routine: takes the command line, builds the main window, opens the named files and
// runs the message loop.
#include <QString>
#include <QStringList>

class MainThread
{
  public:
    explicit MainThread(QStringList arguments) : arguments_(std::move(arguments)) {}
    // Runs the whole program; the exit code, always 0.
    int Start();

    // Process-wide state set up here.
    static const std::string &ProgramDirectory();
    // Cleared by the hidden-start switch; read when a remote edit ends.
    static bool StartVisible();

  private:
    QStringList arguments_; // without the program name
};
