#pragma once
// The command line of kivfmt: which operation, with which width, indent and quote prefix.
#include <string>
#include <variant>
#include <vector>

namespace kiv
{

enum class FilterCommand { Rewrap, Indent, Join, Quote, Upper, Lower, Mixed, Toggle, Rot13, Reflow, Help };

struct FilterOptions {
    FilterCommand command = FilterCommand::Help;
    int width = 78;             // rewrap and indent: the editor's WRAPAT default; quote: 70
    int indent = 4;             // the editor's INDENT default
    std::string prefix = "QZ>"; // bytes as given on the command line
};

// The options of `args` (the arguments after the program name), or a message saying what is wrong.
std::variant<FilterOptions, std::string> ParseFilterOptions(const std::vector<std::string> &args);

// The text that --help prints and that follows every message about bad arguments.
const char *FilterUsage();

} // namespace kiv
