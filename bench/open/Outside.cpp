/*
 * Observes another process through two sources: the X server for its windows, and /proc for its
 * threads' scheduler times and peak memory. Find gathers two levels of the window tree, then tests
 * each window by process id, map state and title, cheapest rejection of strangers first. It uses
 * the display unchecked, so Ok must have returned true before. The /proc functions share no state
 * with it and reopen their files on each call, which lets a caller poll them.
 */
#include "Outside.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <vector>

namespace bench
{
namespace
{

// Windows come and go while they are looked at; a BadWindow then must not end the benchmark.
int IgnoreXError(Display *, XErrorEvent *)
{
    return 0;
}

long WindowPid(Display *d, Window w)
{
    static const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    long pid = -1;
    // Xlib hands format 32 items over as longs, 8 bytes each on 64-bit Linux, hence the cast
    // below. Without a usable property the result stays -1, which matches no real process.
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long *>(data));
    if (data)
        XFree(data);
    return pid;
}

std::string WindowTitle(Display *d, Window w)
{
    static const Atom nameAtom = XInternAtom(d, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, nameAtom, 0, 4096, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 8)
        title.assign(reinterpret_cast<char *>(data), count);
    if (data)
        XFree(data);
    // Windows without a UTF-8 title may still carry the older WM_NAME.
    if (title.empty()) {
        char *name = nullptr;
        if (XFetchName(d, w, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

// Top-level windows are children of the root with no window manager (as under Xvfb), or
// grandchildren inside a manager's frames.
void Collect(Display *d, Window w, int depth, std::vector<Window> &out)
{
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) {
        out.push_back(children[i]);
        // From the root with depth 2, this adds its children and grandchildren, then stops.
        if (depth > 1)
            Collect(d, children[i], depth - 1, out);
    }
    if (children)
        XFree(children);
}

} // namespace

XWindows::XWindows() : display_(XOpenDisplay(nullptr))
{
    // The handler is process-wide; Xlib's default one would exit the program.
    XSetErrorHandler(IgnoreXError);
}

XWindows::~XWindows()
{
    if (display_)
        XCloseDisplay(display_);
}

std::optional<WindowSeen> XWindows::Find(pid_t pid, const std::string &text)
{
    std::vector<Window> windows;
    Collect(display_, DefaultRootWindow(display_), 2, windows);
    for (Window w : windows) {
        if (WindowPid(display_, w) != pid)
            continue;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, w, &attributes) || attributes.map_state != IsViewable)
            continue;
        std::string title = WindowTitle(display_, w);
        if (title.find(text) != std::string::npos)
            return WindowSeen{title, attributes.width, attributes.height};
    }
    return std::nullopt;
}

long long ActiveNs(pid_t pid)
{
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR *tasks = opendir(dir.c_str());
    if (!tasks)
        return -1;
    long long sum = 0;
    while (dirent *e = readdir(tasks)) {
        if (e->d_name[0] == '.')
            continue;
        // A thread may end after it was listed; its read then fails and adds nothing. The sum can
        // therefore fall between calls. A line "5000000 2000000 40" adds 7000000.
        std::ifstream in(dir + "/" + e->d_name + "/schedstat");
        long long onCpu = 0, waiting = 0;
        if (in >> onCpu >> waiting)
            sum += onCpu + waiting;
    }
    closedir(tasks);
    return sum;
}

long PeakKiB(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // Skipping the six characters of the label, atol turns "VmHWM:  20480 kB" into 20480.
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

} // namespace bench
