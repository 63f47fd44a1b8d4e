#pragma once
// The language of the command pipe: one command per message, a switch ("/" and a letter) or a
// file name; and the resize step that follows tiling by /H and /V.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kiv
{

struct RemoteCommand {
    enum class Kind {
        None,             // nothing but control characters
        Ignored,          // "/" alone, or "/" and a letter that is no command (/x, /Q)
        Show,             // /+
        Hide,             // /-
        CallerId,         // /:pid[,alt]
        Colors,           // /C two hexadecimal digits
        Font,             // /F standard font number
        TileHorizontally, // /H[percent]
        AddField,         // /I name=value
        Editable,         // /M
        ReadOnly,         // /R
        Tile,             // /T
        TileVertically,   // /V[percent]
        Quit,             // /X
        OpenFile,         // any other text, taken whole as a file name
    };
    Kind kind = Kind::None;
    // A switch's text after its letter; for OpenFile the whole file name. Never trimmed.
    std::string argument;
};

// Skips leading control characters (1 to 31; spaces are kept), then reads one command.
RemoteCommand ParseRemoteCommand(std::string_view text);

// The ids of /: "pid[,alt]". Linux process ids go beyond 16 bits, so they are kept whole.
struct CallerIds {
    uint32_t caller = 0;
    std::optional<uint32_t> alternate; // set only when the argument holds a comma
};
CallerIds ParseCallerIds(std::string_view argument);

enum class TileDirection { Horizontal, Vertical };

struct FrameSize {
    int width = 0;
    int height = 0;
    bool operator==(const FrameSize &) const = default;
};

// After /H or /V has tiled: the new size of the top document's frame, which keeps its lower left
// corner, or nothing when no resize follows. The percentage must lie in 20..80; /H also needs two
// documents open. area is the desktop area, frame the top document's frame as tiled.
std::optional<FrameSize> TileResizeSize(TileDirection direction, std::string_view argument, int openDocuments,
                                        bool hasTopDocument, FrameSize area, FrameSize frame);

} // namespace kiv
