#pragma once
// The start routine: takes the command line, builds the main window, opens the named files and
// runs the message loop.
#include <string>
#include <vector>

class MainThread
{
  public:
    // The arguments as the system gave them: file names are bytes, not always UTF-8.
    explicit MainThread(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}
    // Runs the whole program; the exit code, always 0.
    int Start();

  private:
    std::vector<std::string> arguments_; // without the program name
};
