/*
 * Reads the window manager's client list over its own X connection and asks for one of those
 * windows to be activated. SwitchToProgramByPid drives it: one snapshot from Entries is searched
 * for the first id, then for the second, and the window found goes to Activate. Numeric properties
 * come through WindowListProperty, while titles are text and are decoded separately. The saved
 * Xlib error handler and the count of open lists are shared by the whole process.
 */
#include "remote/SwitchList.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>

namespace kiv
{

namespace
{

// Latin-1 (the encoding of a STRING property) to UTF-8.
std::string Latin1ToUtf8(const unsigned char *text, size_t length)
{
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = text[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // A byte from 0x80 up becomes two: 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Searches entries for id, with the diagnostics; answers the index or -1.
int SearchEntries(const std::vector<SwitchEntry> &entries, uint32_t id)
{
    std::printf("\nPID to match is %d\n\n", static_cast<int>(id));
    for (size_t i = 0; i < entries.size(); ++i) {
        std::printf("%s (%ld)\n", entries[i].title.c_str(), static_cast<long>(entries[i].pid));
        std::fflush(stdout);
        // The test follows the output, so an id of 0 still prints the whole list.
        if (id != 0 && entries[i].pid == id)
            return static_cast<int>(i);
    }
    return -1;
}

// A window in the list may be destroyed before its properties are read; Xlib's default handler
// would end the whole program for that.
int IgnoreXError(Display *, XErrorEvent *)
{
    return 0;
}

// Saved by the first list that opens a display, and put back when the last such list goes.
XErrorHandler previousErrorHandler = nullptr;
int listsAlive = 0;

} // namespace

SwitchList::SwitchList() : display_(XOpenDisplay(nullptr))
{
    // A list without a display is not counted, which matches the early return in the destructor.
    if (display_ != nullptr && listsAlive++ == 0)
        previousErrorHandler = XSetErrorHandler(IgnoreXError);
}

SwitchList::~SwitchList()
{
    if (display_ == nullptr)
        return;
    XSync(display_, False); // errors still on their way arrive while they are ignored
    if (--listsAlive == 0)
        XSetErrorHandler(previousErrorHandler);
    XCloseDisplay(display_);
}

std::optional<std::vector<unsigned long>> SwitchList::WindowListProperty(unsigned long window,
                                                                         const char *name) const
{
    const Atom property = XInternAtom(display_, name, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // A missing property also answers Success, but with format 0, so the format test is what
    // rejects it. A property that exists with no items passes and gives an empty vector, hence the
    // empty() tests in the callers.
    if (XGetWindowProperty(display_, window, property, 0, 1 << 16, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success ||
        data == nullptr || format != 32) {
        if (data != nullptr)
            XFree(data);
        return std::nullopt;
    }
    // Format-32 properties come back as an array of long, whatever the size of long.
    const auto *values = reinterpret_cast<const unsigned long *>(data);
    std::vector<unsigned long> out(values, values + count);
    XFree(data);
    return out;
}

uint32_t SwitchList::WindowPid(unsigned long window) const
{
    const auto pid = WindowListProperty(window, "_NET_WM_PID");
    return pid && !pid->empty() ? static_cast<uint32_t>(pid->front()) : 0;
}

std::string SwitchList::WindowTitle(unsigned long window) const
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    // The length is in 32-bit units, so up to 4096 bytes of title are read. A property of another
    // type returns no data and falls through to WM_NAME.
    if (XGetWindowProperty(display_, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && type == utf8 && format == 8) {
        std::string title(reinterpret_cast<const char *>(data), count);
        XFree(data);
        return title;
    }
    if (data != nullptr)
        XFree(data);
    XTextProperty name{};
    if (XGetWMName(display_, window, &name) == 0 || name.value == nullptr)
        return {};
    // Text in an encoding other than STRING is passed on byte for byte.
    std::string title = name.encoding == XA_STRING
                            ? Latin1ToUtf8(name.value, name.nitems)
                            : std::string(reinterpret_cast<const char *>(name.value), name.nitems);
    XFree(name.value);
    return title;
}

std::optional<std::vector<SwitchEntry>> SwitchList::Entries() const
{
    if (display_ == nullptr)
        return std::nullopt;
    const auto windows = WindowListProperty(DefaultRootWindow(display_), "_NET_CLIENT_LIST");
    if (!windows)
        return std::nullopt;
    std::vector<SwitchEntry> entries;
    // A window that vanished meanwhile still gets an entry, with pid 0 and an empty title, so
    // indexes keep matching the client list.
    for (const unsigned long window : *windows)
        entries.push_back({window, WindowPid(window), WindowTitle(window)});
    return entries;
}

unsigned long SwitchList::ActiveWindow() const
{
    if (display_ == nullptr)
        return 0;
    const auto active = WindowListProperty(DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW");
    return active && !active->empty() ? active->front() : 0;
}

bool SwitchList::Activate(unsigned long window) const
{
    if (display_ == nullptr || window == 0)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // source: a pager, i.e. the user's own choice
    event.xclient.data.l[1] = CurrentTime;
    // The request goes to the root window with these masks because the window manager listens
    // there; the target is named only inside the event.
    const Status sent = XSendEvent(display_, DefaultRootWindow(display_), False,
                                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
    // Nonzero means the event was sent, not that the window manager acted on it.
    return sent != 0;
}

int SwitchToProgramByPid(uint32_t pid, uint32_t alternate)
{
    SwitchList list;
    const auto entries = list.Entries();
    if (!entries)
        return -2;
    int index = SearchEntries(*entries, pid);
    // The second search starts again at the top, so a match for pid wins even when alternate
    // stands earlier in the list.
    if (index < 0)
        index = SearchEntries(*entries, alternate);
    if (index >= 0)
        list.Activate((*entries)[static_cast<size_t>(index)].window);
    return index;
}

} // namespace kiv
