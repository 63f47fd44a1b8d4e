#pragma once
// What every program of the editor answers before anything else, as Linux users expect:
// --help and --version on standard output, and a wrong option or argument as one line that
// names it, a hint to --help, and exit status 2.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kiv
{

// The exit status of a command line the program does not understand.
constexpr int ExitBadUsage = 2;

// The release, as --version shows it and the package carries it (set once, in the build).
const char *ProgramVersion();

enum class StandardOption { None, Help, Version };

// The first --help or --version among `arguments` (those after the program name). When
// `endOfOptions` is not empty, it and the arguments after it are operands and never count.
StandardOption FindStandardOption(const std::vector<std::string> &arguments,
                                  std::string_view endOfOptions = {});

// "kivfmt (Kivet Editor) 0.99" and a line end.
std::string VersionText(std::string_view program);

// The two lines a wrong command line gets: "program: what" and where to read more.
std::string UsageErrorText(std::string_view program, std::string_view what);

// Answers --help (with `help`) or --version on standard output when the arguments ask for it
// and gives the exit status: 0, or 1 when standard output could not be written. Nothing when the
// arguments do not ask.
std::optional<int> AnswerStandardOption(std::string_view program, const std::vector<std::string> &arguments,
                                        std::string_view help, std::string_view endOfOptions = {});

// An option a command of a program takes: "-d" with a value ("DIR"), or a flag (no value name).
struct OptionSpec {
    std::string_view name;
    std::string_view valueName;
};

// The arguments of one command ("kivdict list -d DIR"): its options in order and its operands.
struct CommandArguments {
    std::vector<std::pair<std::string, std::string>> options; // name and value ("" for a flag)
    std::vector<std::string> operands;
    std::string error; // what is wrong with the command line; empty when nothing is

    bool Has(std::string_view option) const;
    std::string Value(std::string_view option) const;               // the last one given
    std::vector<std::string> Values(std::string_view option) const; // every one, in order
};

// Reads the arguments after the command name `command`: the options in `specs` (a value follows
// its option as the next argument), then exactly the operands `operandNames`. Any other
// argument that begins with "-" is a wrong option.
CommandArguments ParseCommandArguments(std::string_view command, const std::vector<std::string> &arguments,
                                       const std::vector<OptionSpec> &specs,
                                       const std::vector<std::string_view> &operandNames);

// One command of a program with commands ("kivdict list"): the options and the operands it takes,
// and what runs it, giving the exit status.
struct ProgramCommand {
    std::string_view name;
    std::vector<OptionSpec> options;
    std::vector<std::string_view> operandNames;
    int (*run)(const CommandArguments &);
};

// The main routine of a program with commands: answers --help and --version, finds the command
// named by the first argument, reads its arguments and runs it; a wrong command line is a usage
// error.
int RunProgramCommand(std::string_view program, std::string_view help,
                      const std::vector<ProgramCommand> &commands, int argc, char **argv);

// What is wrong when a command that wants the operands `names` ("WORD", "OUT") got `operands`:
// the first one missing, or the first one too many; a name that ends in "..." ("WORDLIST...")
// takes one or more. Empty when the count is right.
std::string OperandError(std::string_view command, const std::vector<std::string> &operands,
                         const std::vector<std::string_view> &names);

// Says on standard error what is wrong with the command line; returns ExitBadUsage.
int UsageError(std::string_view program, std::string_view what);

} // namespace kiv
