/*
 * Turns the argument list into either a filled-in options record or a one-line error text, and
 * supplies the usage text. The first argument is looked up in a table that gives both the
 * operation and the option letters it accepts; the remaining arguments are then read left to right
 * against those letters. Parsing stops at the first mistake, and nothing is printed here, so the
 * caller has to look at which alternative came back.
 */
#include "FilterOptions.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace kiv
{
namespace
{

// Widths and indents are 16-bit signed numbers in the editor's settings.
constexpr long SmallestNumber = -32768;
constexpr long LargestNumber = 32767;

struct CommandName {
    std::string_view name;
    FilterCommand command;
    std::string_view options; // option letters the command takes
};

// A letter listed here is only let through by the parser; its value is stored by the code at the
// end of the option loop, so a new letter needs a change in both places.
constexpr CommandName Commands[] = {
    {"rewrap", FilterCommand::Rewrap, "w"}, {"indent", FilterCommand::Indent, "wi"},
    {"join", FilterCommand::Join, ""},      {"quote", FilterCommand::Quote, "pw"},
    {"upper", FilterCommand::Upper, ""},    {"lower", FilterCommand::Lower, ""},
    {"mixed", FilterCommand::Mixed, ""},    {"toggle", FilterCommand::Toggle, ""},
    {"rot13", FilterCommand::Rot13, ""},    {"reflow", FilterCommand::Reflow, "w"},
};

std::optional<int> ReadNumber(std::string_view text)
{
    long value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Requiring the parse to stop at the end rejects trailing text: "72x" stops at the x. A number
    // too big for long arrives as an error code, not as a wrapped value.
    if (text.empty() || ec != std::errc() || ptr != end || value < SmallestNumber || value > LargestNumber)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

const char *FilterUsage()
{
    // The defaults in this text are typed by hand and must be kept in step with FilterOptions and
    // the width set for quote.
    return "usage: kivfmt COMMAND [OPTIONS] < INPUT > OUTPUT\n"
           "Applies one of the editor's text operations to the whole input, as if it were\n"
           "the selected text, and writes the result with LF line ends.\n"
           "\n"
           "  rewrap [-w N]             join the lines of each paragraph, wrap at N columns (78)\n"
           "  indent [-w N] [-i N]      re-wrap at N minus the indent, indent every line (78, 4)\n"
           "  join                      join the lines of each paragraph (Remove CR's)\n"
           "  quote [-p PREFIX] [-w N]  cut into lines of at most N characters that begin with\n"
           "                            PREFIX, as Paste quoted does (\"QZ>\", 70)\n"
           "  reflow [-w N]             re-wrap quoted mail at N columns (78), every quote level\n"
           "                            keeping its prefix; line ends are kept\n"
           "  upper | lower | mixed | toggle | rot13\n"
           "                            change the case of the ASCII letters, or Rot13 them\n"
           "  --help                    show this help and exit\n"
           "  --version                 show the version and exit\n"
           "\n"
           "A width of 0 or less means 76 plus the width. Input that is not valid UTF-8 is\n"
           "read and written as ISO 8859-1. Exit status: 0 done, 1 reading or writing failed,\n"
           "2 bad arguments.\n";
}

std::variant<FilterOptions, std::string> ParseFilterOptions(const std::vector<std::string> &args)
{
    FilterOptions options;
    if (args.empty())
        return std::string("no command given");
    if (args[0] == "-h" || args[0] == "--help")
        return options; // Help
    const CommandName *command = nullptr;
    for (const auto &c : Commands)
        if (args[0] == c.name)
            command = &c;
    if (!command)
        return "unknown command \"" + args[0] + "\"";
    options.command = command->command;
    // Set before the options are read, so that an explicit -w still wins.
    if (options.command == FilterCommand::Quote)
        options.width = 70;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg.size() < 2 || arg[0] != '-' || command->options.find(arg[1]) == std::string_view::npos)
            return "\"" + arg + "\" is not an option of " + std::string(command->name);
        // The value follows the letter ("-w72") or is the next argument ("-w 72").
        std::string value;
        if (arg.size() > 2) {
            value = arg.substr(2);
        } else if (i + 1 < args.size()) {
            // Taken even if it starts with a dash, which lets "-w -4" give a negative width; the
            // increment keeps the loop from reading it again as an option.
            value = args[++i];
        } else {
            return "option " + arg + " needs a value";
        }
        if (arg[1] == 'p') {
            // Any text will do, even an empty argument.
            options.prefix = value;
            continue;
        }
        // Only w and i get this far, so the assignment below can treat whatever is not w as the
        // indent. A repeated option overwrites the earlier value.
        const auto number = ReadNumber(value);
        if (!number)
            return "option -" + std::string(1, arg[1]) +
                   " needs a whole number from -32768 to 32767, not \"" + value + "\"";
        (arg[1] == 'w' ? options.width : options.indent) = *number;
    }
    return options;
}

} // namespace kiv
