/*
 * Turns the text of one pipe message into a command kind and its argument, without carrying
 * anything out. The argument stays raw text; the caller passes it on to ParseCallerIds or
 * TileResizeSize for the kinds that need them. Nothing here keeps state, so each result depends on
 * the arguments alone.
 */
#include "remote/RemoteCommand.h"

#include "ui/ColorTable.h"

namespace kiv
{

namespace
{

bool IsControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 1 && byte <= 31;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The characters after "/" that make a switch; anything else after "/" is part of a file name,
// which is how a client sends an absolute path ("//home/me/msg.txt").
bool StartsSwitch(char c)
{
    return IsAsciiLetter(c) || c == '+' || c == '-' || c == ':';
}

RemoteCommand::Kind SwitchKind(char letter)
{
    using Kind = RemoteCommand::Kind;
    switch (letter) {
    case '+':
        return Kind::Show;
    case '-':
        return Kind::Hide;
    case ':':
        return Kind::CallerId;
    case 'C':
        return Kind::Colors;
    case 'F':
        return Kind::Font;
    case 'H':
        return Kind::TileHorizontally;
    case 'I':
        return Kind::AddField;
    case 'M':
        return Kind::Editable;
    case 'R':
        return Kind::ReadOnly;
    case 'T':
        return Kind::Tile;
    case 'V':
        return Kind::TileVertically;
    case 'X':
        return Kind::Quit;
    // Lower-case letters end here too, since the cases match capitals only.
    default:
        return Kind::Ignored;
    }
}

} // namespace

RemoteCommand ParseRemoteCommand(std::string_view text)
{
    size_t start = 0;
    while (start < text.size() && IsControl(text[start]))
        ++start;
    text.remove_prefix(start);
    if (text.empty())
        return {};
    if (text[0] != '/')
        return {RemoteCommand::Kind::OpenFile, std::string(text)};
    if (text.size() == 1)
        return {RemoteCommand::Kind::Ignored, {}};
    // Both slashes of "//home/me/msg.txt" stay in the argument; RemoteControl::OpenFile undoes the
    // doubling.
    if (!StartsSwitch(text[1]))
        return {RemoteCommand::Kind::OpenFile, std::string(text)};
    const auto kind = SwitchKind(text[1]);
    if (kind == RemoteCommand::Kind::Ignored)
        return {kind, {}};
    return {kind, std::string(text.substr(2))};
}

CallerIds ParseCallerIds(std::string_view argument)
{
    CallerIds ids;
    ids.caller = static_cast<uint32_t>(ReadDecimal(argument));
    const auto comma = argument.find(',');
    // The comma alone decides: "12," sets alternate from empty text, while "12" leaves it unset
    // and RemoteControl keeps the alternate id it had.
    if (comma != std::string_view::npos)
        ids.alternate = static_cast<uint32_t>(ReadDecimal(argument.substr(comma + 1)));
    return ids;
}

std::optional<FrameSize> TileResizeSize(TileDirection direction, std::string_view argument, int openDocuments,
                                        bool hasTopDocument, FrameSize area, FrameSize frame)
{
    if (argument.empty())
        return std::nullopt;
    if (direction == TileDirection::Horizontal && openDocuments < 2)
        return std::nullopt;
    const long percent = ReadDecimal(argument);
    // Both ends count: 20 and 80 resize, 19 and 81 do not.
    if (!hasTopDocument || percent < 20 || percent > 80)
        return std::nullopt;
    FrameSize size = frame;
    // The percentage is taken of the desktop area, not of the tiled frame, and the other dimension
    // stays as tiled. With an area height of 805 and "33", 805 * 33 / 100 gives 265, the fraction
    // dropped. The product is formed in long long so that it cannot overflow an int.
    if (direction == TileDirection::Horizontal)
        size.height = static_cast<int>(static_cast<long long>(area.height) * percent / 100);
    else
        size.width = static_cast<int>(static_cast<long long>(area.width) * percent / 100);
    return size;
}

} // namespace kiv
