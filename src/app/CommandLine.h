#pragma once
// The start-up command line: switches and file names, handled left to right.
#include <optional>
#include <string>
#include <vector>

namespace kiv {

struct StartupArgument {
    enum class Kind { HiddenStart, Colors, Font, SettingsFile, Writable, Pipe, ReadOnly, FileName, Ignored };
    Kind kind = Kind::Ignored;
    std::string value; // the switch's value from its third character on, or the file name unchanged
};

// An argument is a switch when it starts with "/" or "-"; the letter is compared without case.
StartupArgument ClassifyArgument(const std::string &argument);

// Every argument after the program name, classified in order.
std::vector<StartupArgument> ParseCommandLine(const std::vector<std::string> &arguments);

// The value of the last /I switch, which names the settings file.
std::optional<std::string> SettingsFileOverride(const std::vector<StartupArgument> &arguments);

} // namespace kiv
