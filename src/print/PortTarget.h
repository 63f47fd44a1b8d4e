#pragma once
// Where the output of a printer port goes. The settings entries LPT1, LPT2 and LPT3 name a device
// or file, or "|" and a command line whose standard input receives the bytes ("|lp -d office").
// Without an entry a port goes to its parallel device /dev/lp0 .. /dev/lp2 when that exists, else
// to the system's default printer through "|lp".
#include <functional>
#include <string>
#include <string_view>

namespace kiv
{

struct PortTarget {
    std::string port;        // "LPT1" .. "LPT3"
    std::string destination; // as the entry reads: a path, or "|" and the command line
    bool command = false;

    // The path, or the command line without its "|".
    std::string PathOrCommand() const { return command ? destination.substr(1) : destination; }
    // "LPT2 (|lp -d office)": how messages name it.
    std::string Describe() const { return port + " (" + destination + ")"; }
};

// The name of port 0..2: "LPT1" .. "LPT3".
std::string PortName(int port);

// The target of port 0..2 given its settings entry (empty when there is none); `deviceExists`
// tells whether a parallel device is there.
PortTarget ResolvePort(int port, std::string_view entry,
                       const std::function<bool(const std::string &)> &deviceExists);

// True when `path` is a character device.
bool CharacterDeviceExists(const std::string &path);

} // namespace kiv
