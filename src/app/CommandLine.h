#pragma once
// The start-up command line: switches and file names, handled left to right.
#include <optional>
#include <string>
#include <vector>

namespace kiv
{

struct StartupArgument {
    enum class Kind { HiddenStart, Colors, Font, SettingsFile, Writable, Pipe, ReadOnly, FileName, Ignored };
    Kind kind = Kind::Ignored;
    std::string value; // the switch's value from its third character on, or the file name unchanged
};

// Whether the first component of an absolute path ("/tmp" of "/tmp/a.txt") exists.
using RootEntryTest = bool (*)(const std::string &absolutePath);
bool RootEntryExists(const std::string &absolutePath);

// An argument is a switch when it starts with "/" or "-"; the letter is compared without case.
// Absolute paths start with "/" too: an argument whose first component names an existing entry
// of the root directory ("/home/me/a.txt") is a file name, and so is one with its leading "/"
// doubled ("//home/me/a.txt", the same file).
StartupArgument ClassifyArgument(const std::string &argument,
                                 RootEntryTest rootEntryExists = RootEntryExists);

// Every argument after the program name, classified in order.
std::vector<StartupArgument> ParseCommandLine(const std::vector<std::string> &arguments,
                                              RootEntryTest rootEntryExists = RootEntryExists);

// What "kiv --help" prints: the usage and every switch.
const char *CommandLineHelp();

// The value of the last /I switch, which names the settings file.
std::optional<std::string> SettingsFileOverride(const std::vector<StartupArgument> &arguments);

} // namespace kiv
