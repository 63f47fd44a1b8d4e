// Stands in for a mail program with a window of its own in the end-to-end test. It opens a window
// titled TITLE that names its process (_NET_WM_PID), prints "window <id>", waits until the window
// manager has made it the active window, then runs COMMAND as its child and prints "exit <status>"
// when that ends. It keeps its window until it is killed.
//   kiv_companion_window TITLE [COMMAND ARGUMENT...]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

using namespace std::chrono_literals;

unsigned long ActiveWindow(Display *display)
{
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    unsigned long window = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), active, 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && count == 1 && format == 32)
        window = reinterpret_cast<unsigned long *>(data)[0];
    if (data != nullptr)
        XFree(data);
    return window;
}

Window OpenWindow(Display *display, const char *title)
{
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 100, 100, 400, 300, 1,
                                              BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, title);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(title), static_cast<int>(std::strlen(title)));
    const long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(&pid), 1);
    char host[256] = {};
    gethostname(host, sizeof(host) - 1);
    XTextProperty machine;
    char *hostName = host;
    if (XStringListToTextProperty(&hostName, 1, &machine) != 0) {
        XSetWMClientMachine(display, window, &machine);
        XFree(machine.value);
    }
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display, window, &hints);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (XEvent event; XNextEvent(display, &event) == 0;)
        if (event.type == MapNotify)
            break;
    return window;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kiv_companion_window TITLE [COMMAND ARGUMENT...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "kiv_companion_window: cannot open the display\n");
        return 1;
    }
    const Window window = OpenWindow(display, argv[1]);
    std::printf("window %lu\n", window);
    std::fflush(stdout);
    if (argc > 2) {
        // The editor notes the active window when it is shown; be that window, as a user would.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (ActiveWindow(display) != window && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        const pid_t child = fork();
        if (child == 0) {
            close(ConnectionNumber(display));
            execvp(argv[2], argv + 2);
            std::perror("kiv_companion_window: exec");
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        std::printf("exit %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        std::fflush(stdout);
    }
    for (;;) {
        XEvent event;
        XNextEvent(display, &event); // keeps the window until the test ends this process
    }
}
