// The switch back to the caller on a real X server: Xvfb with openbox as the EWMH window manager,
// and small windows that claim process ids of the test's choosing.
// Xlib defines macros (None, Bool, Status) that gtest uses as names: gtest comes first.
#include <gtest/gtest.h>

#include "remote/CallerWindow.h"
#include "remote/SwitchList.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using namespace std::chrono_literals;

// Checks the condition before the clock, so one that already holds returns without a sleep, and it
// is tested at least once whatever the limit.
bool WaitUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit = 10s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Forks and runs argv, which must end in nullptr because execvp reads up to it. A failed exec
// shows only as the child's exit status 127, while a failed fork returns -1, which EndProcess
// ignores.
pid_t Spawn(const std::vector<const char *> &argv, int keepFd = -1)
{
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlive a test that crashed
        // Drops the descriptors inherited from the test, up to 255, except keepFd. Xvfb thus keeps
        // the pipe's write end but not its read end.
        for (int fd = 3; fd < 256; ++fd) {
            if (fd != keepFd)
                close(fd);
        }
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execvp(argv[0], const_cast<char *const *>(argv.data()));
        // _exit leaves out the exit handlers and static destructors that the child inherited from
        // the test process.
        _exit(127);
    }
    return child;
}

// Ends and reaps the child, then zeroes the caller's variable so that a second call does nothing.
// The guard matters: kill with 0 or -1 would signal a whole group of processes.
void EndProcess(pid_t &pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = 0;
}

class SwitchListTest : public ::testing::Test
{
  protected:
    // Each failure here leaves display null, which SetUp turns into a skip instead of a failed
    // test.
    static void SetUpTestSuite()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        // With -displayfd the server picks a free display itself and writes its number and a
        // newline to that descriptor once it is ready.
        xvfb = Spawn(
            {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp", nullptr},
            fds[1]);
        // While this process held the write end, the read below would never see end of file if
        // Xvfb died without writing a number.
        close(fds[1]);
        std::string number;
        char c;
        // If the server writes "99" and a newline, number becomes "99" and DISPLAY ":99".
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            EndProcess(xvfb);
            return;
        }
        // Must come before openbox starts and before XOpenDisplay(nullptr), since both take the
        // display from the environment.
        setenv("DISPLAY", (":" + number).c_str(), 1);
        windowManager = Spawn({"openbox", nullptr});
        display = XOpenDisplay(nullptr);
        if (display == nullptr || !WindowManagerManagesWindows())
            TearDownTestSuite();
    }

    // The window manager publishes its list before it takes over the screen; it is ready once a
    // probe window shows up in the list. A probe mapped too early is mapped again.
    static bool WindowManagerManagesWindows()
    {
        const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
        bool managed = false;
        for (int attempt = 0; attempt < 20 && !managed; ++attempt) {
            // Mapping a window that is already mapped does nothing, so it is unmapped first to
            // give the window manager a new request. Twenty attempts of 500 ms allow about 10
            // seconds.
            XUnmapWindow(display, probe);
            XMapWindow(display, probe);
            XSync(display, False);
            managed = WaitUntil([&] { return IndexOf(probe) >= 0; }, 500ms);
        }
        XDestroyWindow(display, probe);
        XSync(display, False);
        // Waits for the probe to leave the list too, so that its removal cannot shift the indices
        // the tests compare.
        return managed && WaitUntil([&] { return IndexOf(probe) < 0; });
    }

    // Also called by SetUpTestSuite after a partial start, so it copes with null and zero values
    // and may run twice. The connection is closed before the server ends, because Xlib exits the
    // process when it loses its server.
    static void TearDownTestSuite()
    {
        if (display != nullptr)
            XCloseDisplay(display);
        display = nullptr;
        EndProcess(windowManager);
        EndProcess(xvfb);
        unsetenv("DISPLAY");
    }

    void SetUp() override
    {
        if (display == nullptr)
            GTEST_SKIP() << "Xvfb with openbox could not be started";
    }

    void TearDown() override
    {
        // The list is empty when the test was skipped, so no null display is used here. The sync
        // below pushes the buffered destroy requests out before the next test.
        for (const Window window : windows)
            XDestroyWindow(display, window);
        if (display != nullptr)
            XSync(display, False);
    }

    // A managed top-level window that names pid as its process; answers once it is in the list.
    Window MakeWindow(uint32_t pid, const std::string &title)
    {
        const Window window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
        // Xlib reads format 32 data as an array of long, even where long has 64 bits, so the id is
        // widened before its address is passed.
        const long pidValue = pid;
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(&pidValue), 1);
        XStoreName(display, window, title.c_str());
        XMapWindow(display, window);
        XSync(display, False);
        windows.push_back(window);
        EXPECT_TRUE(WaitUntil([&] { return IndexOf(window) >= 0; })) << title;
        return window;
    }

    // Reads the list anew on each call, since positions change as windows come and go. Gives -1
    // both for a window that is not listed and for a list that cannot be read.
    static int IndexOf(Window window)
    {
        const auto entries = kiv::SwitchList().Entries();
        for (size_t i = 0; entries && i < entries->size(); ++i) {
            if ((*entries)[i].window == window)
                return static_cast<int>(i);
        }
        return -1;
    }

    // Polls because the window manager carries out an activation some time after it is requested.
    static bool BecomesActive(Window window)
    {
        return WaitUntil([&] { return kiv::SwitchList().ActiveWindow() == window; }, 5s);
    }

    // A failed assertion returns only from this helper: the test is marked as failed, but its body
    // goes on.
    static void Activate(Window window)
    {
        kiv::SwitchList().Activate(window);
        ASSERT_TRUE(BecomesActive(window));
    }

    static inline pid_t xvfb = 0;
    static inline pid_t windowManager = 0;
    static inline Display *display = nullptr;
    std::vector<Window> windows;
};

TEST_F(SwitchListTest, SwitchesToTheWindowOfTheCaller)
{
    const Window alpha = MakeWindow(40001, "Alpha");
    const Window beta = MakeWindow(40002, "Beta");
    Activate(alpha);

    testing::internal::CaptureStdout();
    const int index = kiv::SwitchToProgramByPid(40002, 0);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(index, IndexOf(beta));
    EXPECT_TRUE(BecomesActive(beta));
    // rfind with position 0 matches only at the start, so this heading must be the first thing
    // printed.
    EXPECT_EQ(output.rfind("\nPID to match is 40002\n\n", 0), 0u) << output;
    EXPECT_NE(output.find("Alpha (40001)\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Beta (40002)\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("PID to match is 0"), std::string::npos)
        << "the alternate is sought only on a miss";
}

TEST_F(SwitchListTest, AlternateIdIsSoughtWhenTheCallerHasNoWindow)
{
    const Window alpha = MakeWindow(40011, "Alpha");
    const Window beta = MakeWindow(40012, "Beta");
    // Beta is made active first, so that Alpha becoming active can only come from the switch.
    Activate(beta);

    testing::internal::CaptureStdout();
    const int index = kiv::SwitchToProgramByPid(49999, 40011);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(index, IndexOf(alpha));
    EXPECT_TRUE(BecomesActive(alpha));
    EXPECT_NE(output.find("\nPID to match is 49999\n\n"), std::string::npos) << output;
    EXPECT_NE(output.find("\nPID to match is 40011\n\n"), std::string::npos) << output;
}

TEST_F(SwitchListTest, NoMatchSwitchesNowhere)
{
    MakeWindow(40021, "Alpha");
    const Window beta = MakeWindow(40022, "Beta");
    Activate(beta);
    testing::internal::CaptureStdout();
    EXPECT_EQ(kiv::SwitchToProgramByPid(49998, 0), -1);
    testing::internal::GetCapturedStdout();
    // Gives a mistaken switch time to take effect; checked at once, Beta would still be active
    // either way.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(kiv::SwitchList().ActiveWindow(), beta);
}

// A mail program in a terminal: the caller (a child of this test) owns no window, the "terminal"
// windows belong to this process, its parent.
class CallerWindowTest : public SwitchListTest
{
  protected:
    // A skip in the base SetUp returns only from that function, so the child is forked even then,
    // and TearDown reaps it.
    void SetUp() override
    {
        SwitchListTest::SetUp();
        caller = fork();
        if (caller == 0) {
            pause();
            _exit(0);
        }
    }

    void TearDown() override
    {
        // After a failed fork caller is -1, and kill with -1 would signal every process it may
        // reach.
        if (caller > 0) {
            kill(caller, SIGKILL);
            waitpid(caller, nullptr, 0);
        }
        SwitchListTest::TearDown();
    }

    // Passes no alternate id, so a match has to come from the noted window or from the caller's
    // ancestors.
    int SwitchBack(kiv::CallerWindow &callerWindow)
    {
        testing::internal::CaptureStdout();
        const int index = callerWindow.SwitchBack(static_cast<uint32_t>(caller), 0);
        testing::internal::GetCapturedStdout();
        return index;
    }

    pid_t caller = 0;
};

TEST_F(CallerWindowTest, BackToTheTerminalThatWasActiveWhenTheCallerShowedTheEditor)
{
    // Both terminals carry the same process id, so the id alone cannot tell them apart; only the
    // window noted while Terminal 2 was active can.
    const Window first = MakeWindow(static_cast<uint32_t>(getpid()), "Terminal 1");
    const Window second = MakeWindow(static_cast<uint32_t>(getpid()), "Terminal 2");
    const Window editor = MakeWindow(40031, "Editor");
    Activate(second);
    kiv::CallerWindow callerWindow;
    callerWindow.NoteActiveWindow();
    EXPECT_EQ(callerWindow.NotedWindow(), second);
    Activate(editor);

    EXPECT_EQ(SwitchBack(callerWindow), IndexOf(second));
    EXPECT_TRUE(BecomesActive(second)) << "not the first window of the same process";
    // The noted window is used up by the switch, and 0 stands for none.
    EXPECT_EQ(callerWindow.NotedWindow(), 0u);
    (void)first;
}

TEST_F(CallerWindowTest, ElseToTheNearestAncestorsWindow)
{
    const Window terminal = MakeWindow(static_cast<uint32_t>(getpid()), "Terminal");
    const Window editor = MakeWindow(40041, "Editor");
    const Window stranger = MakeWindow(40042, "Stranger");
    // The stranger's id is not among the caller's ancestors, so the noted window is passed over
    // and the search climbs from the caller to its parent, this process.
    Activate(stranger); // active when /+ came, but not the caller's
    kiv::CallerWindow callerWindow;
    callerWindow.NoteActiveWindow();
    Activate(editor);

    EXPECT_EQ(SwitchBack(callerWindow), IndexOf(terminal));
    EXPECT_TRUE(BecomesActive(terminal));
}

TEST_F(CallerWindowTest, NoWindowInTheFamilyMeansNoSwitch)
{
    const Window editor = MakeWindow(40051, "Editor");
    Activate(editor);
    kiv::CallerWindow callerWindow;
    callerWindow.NoteActiveWindow();
    testing::internal::CaptureStdout();
    EXPECT_EQ(callerWindow.SwitchBack(1, 0), -1); // init: no windows, no ancestors
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(kiv::SwitchList().ActiveWindow(), editor);
}

// Uses no fixture, so it runs even where Xvfb or openbox is absent. The result -2 means an
// unreadable list, as opposed to -1 for no match.
TEST(SwitchListWithoutDisplayTest, ListCannotBeRead)
{
    const char *saved = std::getenv("DISPLAY");
    // Copied because setenv may invalidate the string that getenv returned.
    const std::string previous = saved != nullptr ? saved : "";
    setenv("DISPLAY", ":9999", 1); // nothing serves it
    EXPECT_EQ(kiv::SwitchToProgramByPid(1234, 56), -2);
    kiv::CallerWindow callerWindow;
    callerWindow.NoteActiveWindow();
    EXPECT_EQ(callerWindow.SwitchBack(1234, 56), -2);
    if (saved != nullptr)
        setenv("DISPLAY", previous.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

} // namespace
