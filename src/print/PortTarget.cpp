/*
 * Turns a port number and its settings entry into the target a print is sent to, working from its
 * arguments alone, with the device check passed in as a function.
 */
#include "print/PortTarget.h"

#include <sys/stat.h>

namespace kiv
{

std::string PortName(int port)
{
    return "LPT" + std::to_string(port + 1);
}

PortTarget ResolvePort(int port, std::string_view entry,
                       const std::function<bool(const std::string &)> &deviceExists)
{
    PortTarget target{PortName(port), std::string(entry), false};
    if (target.destination.empty()) {
        const std::string device = "/dev/lp" + std::to_string(port);
        target.destination = deviceExists(device) ? device : "|lp";
    }
    // front() needs a destination that is not empty, which the default above ensures.
    target.command = target.destination.front() == '|';
    return target;
}

bool CharacterDeviceExists(const std::string &path)
{
    struct stat st {
    };
    return stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

} // namespace kiv
