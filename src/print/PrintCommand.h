#pragma once
// The Print command: asks for the options, sends the top document (or its selected lines) to the
// chosen port while the editor stays usable (see PrintProgress), says which port and destination
// failed when one does, and stores the options after every OK.
#include "print/PrintOptions.h"

#include <chrono>
#include <memory>

class PrintProgress;
class Workspace;

class PrintCommand
{
  public:
    // Takes the options stored in the settings file.
    explicit PrintCommand(Workspace &workspace);
    // A print still running is cancelled.
    ~PrintCommand();

    void Print();
    // Whether a print is still on its way (its end not yet shown).
    bool Busy() const;
    // The print under way or the last one; null before the first.
    PrintProgress *Progress() const { return printing_.get(); }

    const kiv::PrintOptions &Options() const { return options_; }
    // How long a print command may go without taking text or finishing.
    void SetPatience(std::chrono::milliseconds patience) { patience_ = patience; }

  private:
    Workspace &workspace_;
    kiv::PrintOptions options_;
    std::chrono::milliseconds patience_ = std::chrono::seconds(30);
    std::unique_ptr<PrintProgress> printing_;
};
