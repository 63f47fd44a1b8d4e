/*
 * Handles the command line for programs that have commands, and offers its steps singly to those
 * that have none. RunProgramCommand answers --help and --version first, then looks up the command
 * by name, has ParseCommandArguments sort the rest into options and operands, and calls the
 * command's function only if no error was noted. Parsing reports trouble as text in the result;
 * UsageError prints such text and supplies the exit status.
 */
#include "platform/StandardOptions.h"

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef KIV_VERSION
#error "KIV_VERSION comes from the project's version in the top CMakeLists.txt"
#endif

namespace kiv
{

const char *ProgramVersion()
{
    return KIV_VERSION;
}

// Compares whole arguments without knowing which options take values, so a --help standing where a
// value belongs is answered as well.
StandardOption FindStandardOption(const std::vector<std::string> &arguments, std::string_view endOfOptions)
{
    for (const std::string &argument : arguments) {
        if (!endOfOptions.empty() && argument == endOfOptions)
            break;
        if (argument == "--help")
            return StandardOption::Help;
        if (argument == "--version")
            return StandardOption::Version;
    }
    return StandardOption::None;
}

std::string VersionText(std::string_view program)
{
    return std::string(program) + " (Kivet Editor) " + ProgramVersion() + "\n";
}

std::string UsageErrorText(std::string_view program, std::string_view what)
{
    const std::string name(program);
    return name + ": " + std::string(what) + "\nTry '" + name + " --help' for more information.\n";
}

std::optional<int> AnswerStandardOption(std::string_view program, const std::vector<std::string> &arguments,
                                        std::string_view help, std::string_view endOfOptions)
{
    std::string answer;
    switch (FindStandardOption(arguments, endOfOptions)) {
    case StandardOption::None:
        // No value tells the caller to carry on; any number, 0 included, means the program is
        // done.
        return std::nullopt;
    case StandardOption::Help:
        answer = help;
        break;
    case StandardOption::Version:
        answer = VersionText(program);
        break;
    }
    // "kiv --help > /dev/full" must not claim success.
    if (std::fwrite(answer.data(), 1, answer.size(), stdout) != answer.size() || std::fflush(stdout) != 0) {
        // Taken before fprintf can change errno. The flush is part of the test because a short
        // text fits in the buffer, where fwrite succeeds and a full device shows only on flushing.
        const int error = errno;
        // A string_view need not end in a zero byte, so the length is passed along with the
        // pointer.
        std::fprintf(stderr, "%.*s: cannot write to standard output: %s\n", static_cast<int>(program.size()),
                     program.data(), std::strerror(error));
        return 1;
    }
    return 0;
}

std::string OperandError(std::string_view command, const std::vector<std::string> &operands,
                         const std::vector<std::string_view> &names)
{
    // The count of operands is also the index of the first missing name: one operand for "WORD",
    // "OUT" gives names[1], "OUT".
    if (operands.size() < names.size())
        return std::string(command) + " needs " + std::string(names[operands.size()]);
    // A name that ends in "..." takes one or more operands.
    const bool repeats =
        std::any_of(names.begin(), names.end(), [](std::string_view n) { return n.ends_with("..."); });
    // Likewise the index of the first one too many. With a repeating name there is no upper bound,
    // while the lower one above still holds.
    if (operands.size() > names.size() && !repeats)
        return "unexpected argument \"" + operands[names.size()] + "\"";
    return {};
}

bool CommandArguments::Has(std::string_view option) const
{
    for (const auto &[name, value] : options)
        if (name == option)
            return true;
    return false;
}

// Empty for an option not given and also for a flag; Has tells the two apart.
std::string CommandArguments::Value(std::string_view option) const
{
    const std::vector<std::string> all = Values(option);
    return all.empty() ? std::string() : all.back();
}

std::vector<std::string> CommandArguments::Values(std::string_view option) const
{
    std::vector<std::string> all;
    for (const auto &[name, value] : options)
        if (name == option)
            all.push_back(value);
    return all;
}

CommandArguments ParseCommandArguments(std::string_view command, const std::vector<std::string> &arguments,
                                       const std::vector<OptionSpec> &specs,
                                       const std::vector<std::string_view> &operandNames)
{
    CommandArguments parsed;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        const OptionSpec *spec = nullptr;
        for (const OptionSpec &s : specs)
            if (s.name == argument)
                spec = &s;
        // A lone "-" is an operand, hence the size test. "--" gets no special meaning: unless it
        // is in specs, it is a wrong option.
        if (spec == nullptr && argument.size() > 1 && argument[0] == '-') {
            parsed.error = "\"" + argument + "\" is not an option of " + std::string(command);
            return parsed;
        }
        if (spec == nullptr) {
            parsed.operands.push_back(argument);
        } else if (spec->valueName.empty()) {
            parsed.options.emplace_back(argument, std::string());
        } else if (i + 1 < arguments.size() && !arguments[i + 1].empty()) {
            // The next argument is taken as the value even if it begins with "-", and the index
            // moves past it so that it is not read again. An empty value is treated like a missing
            // one.
            parsed.options.emplace_back(argument, arguments[++i]);
        } else {
            parsed.error = "option " + argument + " needs " + std::string(spec->valueName);
            return parsed;
        }
    }
    // Operands are counted only at the end, since options may stand before, between or after them.
    parsed.error = OperandError(command, parsed.operands, operandNames);
    return parsed;
}

int RunProgramCommand(std::string_view program, std::string_view help,
                      const std::vector<ProgramCommand> &commands, int argc, char **argv)
{
    // Comes before the test for a command, so "--help" works without one and also after one, as in
    // "list --help".
    if (const auto answered = AnswerStandardOption(program, {argv + 1, argv + argc}, help))
        return *answered;
    if (argc < 2)
        return UsageError(program, "no command given");
    for (const ProgramCommand &command : commands) {
        // The name is a string_view, so this compares the characters, not the pointers.
        if (command.name != argv[1])
            continue;
        // Skips the program's and the command's names; with nothing after them the list is empty.
        const CommandArguments arguments = ParseCommandArguments(command.name, {argv + 2, argv + argc},
                                                                 command.options, command.operandNames);
        if (!arguments.error.empty())
            return UsageError(program, arguments.error);
        return command.run(arguments);
    }
    return UsageError(program, "unknown command \"" + std::string(argv[1]) + "\"");
}

// Returns the status as well, so that a caller can report and leave in one statement.
int UsageError(std::string_view program, std::string_view what)
{
    const std::string text = UsageErrorText(program, what);
    std::fputs(text.c_str(), stderr);
    return ExitBadUsage;
}

} // namespace kiv
