/*
 * Turns each start-up argument into a kind and a value, without acting on it. ParseCommandLine
 * puts the arguments one by one through ClassifyArgument, which asks a replaceable test whether a
 * path starting with "/" lives under an existing root entry. The order of the arguments is kept,
 * because a switch affects the files named after it.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <sys/stat.h>

namespace kiv
{

bool RootEntryExists(const std::string &absolutePath)
{
    // The search starts after the leading slash: "/tmp/a.txt" gives "/tmp", and "/tmp" has no
    // second slash and is taken whole. A bare "/" is refused below by its length.
    const auto slash = absolutePath.find('/', 1);
    const std::string first = absolutePath.substr(0, slash);
    struct stat st {
    };
    return first.size() > 1 && ::stat(first.c_str(), &st) == 0;
}

StartupArgument ClassifyArgument(const std::string &argument, RootEntryTest rootEntryExists)
{
    using Kind = StartupArgument::Kind;
    if (argument.empty() || (argument[0] != '/' && argument[0] != '-'))
        return {Kind::FileName, argument};
    // Must come before the switch letters, or "//srv" would be read as the switch "/".
    if (argument.rfind("//", 0) == 0)
        return {Kind::FileName, argument.substr(1)};
    // Only "/" needs this test; an argument starting with "-" always goes on to the switches.
    if (argument[0] == '/' && rootEntryExists(argument))
        return {Kind::FileName, argument};
    // A lone "/" or "-" has no letter. Past this check substr(2) is valid, and gives an empty
    // value for two characters.
    if (argument.size() < 2)
        return {Kind::Ignored, {}};
    const std::string value = argument.substr(2);
    switch (std::toupper(static_cast<unsigned char>(argument[1]))) {
    case '-':
        return {Kind::HiddenStart, value};
    case 'C':
        return {Kind::Colors, value};
    case 'F':
        return {Kind::Font, value};
    case 'I':
        return {Kind::SettingsFile, value};
    case 'M':
        return {Kind::Writable, value};
    case 'P':
        return {Kind::Pipe, value};
    case 'R':
        return {Kind::ReadOnly, value};
    default:
        return {Kind::Ignored, value};
    }
}

std::vector<StartupArgument> ParseCommandLine(const std::vector<std::string> &arguments,
                                              RootEntryTest rootEntryExists)
{
    std::vector<StartupArgument> out;
    out.reserve(arguments.size());
    for (const auto &a : arguments)
        out.push_back(ClassifyArgument(a, rootEntryExists));
    return out;
}

std::optional<std::string> SettingsFileOverride(const std::vector<StartupArgument> &arguments)
{
    // A later /I replaces an earlier one. "/I" without a path gives an empty string, which differs
    // from no switch at all.
    std::optional<std::string> path;
    for (const auto &a : arguments)
        if (a.kind == StartupArgument::Kind::SettingsFile)
            path = a.value;
    return path;
}

const char *CommandLineHelp()
{
    return "usage: kiv [SWITCH | FILE]...\n"
           "Kivet Editor: a multi-document plain-text editor for writing and answering mail.\n"
           "Arguments are handled in order, left to right. A switch starts with / or -, its\n"
           "letter may be given in either case, and its value follows the letter directly.\n"
           "\n"
           "  /R          files named after it open read-only\n"
           "  /M          files named after it open writable again (the default)\n"
           "  /- (or --)  start hidden; a remote command shows the window later\n"
           "  /Cxy        text colour x and background colour y (hexadecimal digits) for\n"
           "              documents opened after it\n"
           "  /Fn         standard font n (0 to 31) for documents opened after it\n"
           "  /Ipath      use this settings file instead of the default one\n"
           "  /P          serve the command pipe for kivcom and mail programs\n"
           "  --help      show this help and exit\n"
           "  --version   show the version and exit\n"
           "\n"
           "An argument whose first path component exists in the root directory (/home/me/a.txt)\n"
           "is a file, and so is one with its leading / doubled (//srv/mail.txt).\n";
}

} // namespace kiv
