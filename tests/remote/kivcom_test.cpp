// kivcom run as a program against a pipe served in a private temporary directory.
#include "PipeTestSupport.h"
#include "remote/PipeServer.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

using namespace std::chrono_literals;
using kivtest::CommandLog;
using kivtest::TempDir;
namespace fs = std::filesystem;

// What a finished program leaves behind for the checks: its exit status and the text it wrote to
// standard error.
struct RunResult {
    int status = -1; // exit status; -1 when killed or timed out
    std::string errors;
};

// An environment variable to set for the program, or (value null) to remove.
struct EnvironmentChange {
    const char *name;
    const char *value;
};

// Runs program with $XDG_RUNTIME_DIR set to runtimeDir, in workDir, and waits for it.
RunResult RunProgram(const std::string &program, const std::vector<std::string> &arguments,
                     const std::string &runtimeDir, const std::string &workDir,
                     const std::vector<EnvironmentChange> &environment = {})
{
    // The error output goes through a file in runtimeDir, so that directory must exist before the
    // call. Each run overwrites the file.
    const std::string errorFile = runtimeDir + "/kivcom.stderr";
    const pid_t child = fork();
    if (child == 0) {
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        for (const auto &change : environment)
            change.value ? setenv(change.name, change.value, 1) : unsetenv(change.name);
        // The child gives up with a different status for each step that fails: 120 for the
        // directory, 121 for the error file, 122 for the exec. A test that reports one of these
        // never got as far as running the program.
        if (chdir(workDir.c_str()) != 0)
            _exit(120);
        if (!freopen(errorFile.c_str(), "w", stderr))
            _exit(121);
        std::vector<char *> argv{const_cast<char *>(program.c_str())};
        for (const auto &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(122);
    }
    RunResult result;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Polls without blocking so that a program that hangs is killed after 60 s. It then ended by a
    // signal, not by an exit, so status keeps its -1.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    std::ifstream in(errorFile);
    std::stringstream text;
    text << in.rdbuf();
    result.errors = text.str();
    return result;
}

// Serves the pipe inside the test process and runs the real kivcom as a child. The server's
// handler puts each command into log, from which the test thread takes them in order of arrival.
class KivcomTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(server.Start(), 0) << server.StartErrorText();
        ASSERT_TRUE(fs::exists(kivcom)) << kivcom;
    }

    RunResult RunKivcom(const std::vector<std::string> &arguments)
    {
        return RunProgram(kivcom, arguments, dir.Path(), dir.Path());
    }

    // Waits for a command in the test thread while kivcom runs in another.
    std::vector<std::string> Commands(size_t count)
    {
        std::vector<std::string> out;
        for (size_t i = 0; i < count; ++i) {
            // Next gives up after 10 s, so a missing command yields a shorter list and the
            // caller's comparison fails instead of hanging.
            const auto command = log.Next();
            if (!command)
                break;
            out.push_back(*command);
        }
        return out;
    }

    const std::string kivcom = KIV_BIN_DIR "/kivcom";
    // The order of these members matters: the server is built from dir, and its handler uses log
    // and replyToShow. Being last, it is destroyed before them.
    TempDir dir;
    CommandLog log;
    // Atomic because a test changes it while the handler reads it on the server's thread.
    std::atomic<bool> replyToShow = true;
    // The reply to "/+" is sent before the command is logged, so a test that sees "/+" in the log
    // knows that the reply was already attempted.
    kiv::PipeServer server{[this](std::string command) {
                               if (command == "/+" && replyToShow)
                                   server.WriteReply();
                               log.Add(std::move(command));
                           },
                           kiv::PipeServer::Options{dir.Path()}};
};

TEST_F(KivcomTest, EditNamesTheCallerThenTheAbsolutePathThenShows)
{
    const auto result = RunKivcom({"mail/msg 1.txt"});
    EXPECT_EQ(result.status, 0) << result.errors;
    // The first message holds the process that started kivcom. RunProgram forks it from here, so
    // that is the test's own getpid(), even when another thread makes the call.
    const std::vector<std::string> expected = {"/:" + std::to_string(getpid()),
                                               "/" + dir.Path() + "/mail/msg 1.txt", "/+"};
    EXPECT_EQ(Commands(3), expected);
    EXPECT_EQ(expected[1].substr(0, 2), "//") << "an absolute path goes with its leading / doubled";
}

TEST_F(KivcomTest, ReadOnlyViewIsFramedByRAndM)
{
    const auto result = RunKivcom({"-r", "/etc/hostname"});
    EXPECT_EQ(result.status, 0) << result.errors;
    const std::vector<std::string> expected = {"/:" + std::to_string(getpid()), "/R", "//etc/hostname", "/M",
                                               "/+"};
    EXPECT_EQ(Commands(5), expected);
}

TEST_F(KivcomTest, ConnectionClosedWithoutOkExitsWithTwo)
{
    replyToShow = false;
    RunResult result;
    // kivcom runs in a thread of its own because, without a reply, it does not end until the
    // server stops.
    std::thread kivcomRun([&] { result = RunKivcom({"msg.txt"}); });
    // The three messages must have been handled before the server stops. Stopping earlier would
    // leave the edit undone, which is a different outcome with exit status 1.
    EXPECT_EQ(Commands(3).size(), 3u);
    server.Stop();
    // The join must come before result is read, since the other thread writes it.
    kivcomRun.join();
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.errors.find("without \"OK\""), std::string::npos) << result.errors;
}

TEST_F(KivcomTest, SendPassesRawMessagesOneEach)
{
    // Neither a caller message nor a path is added, and "a b" stays a single message despite its
    // space.
    const auto result = RunKivcom({"--send", "/Q", "a b", "/:1,2"});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(Commands(3), (std::vector<std::string>{"/Q", "a b", "/:1,2"}));
}

TEST_F(KivcomTest, WaitsWhileAnotherClientHoldsThePipeThenGivesUp)
{
    kivtest::RawClient holder;
    ASSERT_EQ(holder.Connect(server.SocketPath()), 0);
    ASSERT_TRUE(holder.Send("holder"));
    // Seeing the holder's message proves that the server has taken this client, so the kivcom
    // started next really finds the pipe occupied.
    ASSERT_EQ(log.Next(), "holder");

    const auto result = RunKivcom({"-w", "1", "--send", "late"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("another client"), std::string::npos) << result.errors;

    // Once the holder lets go, a waiting kivcom gets through.
    RunResult second;
    std::thread waiting([&] { second = RunKivcom({"-w", "30", "--send", "after"}); });
    // Gives kivcom time to start and meet the occupied pipe before the holder lets go.
    std::this_thread::sleep_for(300ms);
    holder.Close();
    waiting.join();
    EXPECT_EQ(second.status, 0) << second.errors;
    // The log hands out commands in order, so getting "after" here also shows that "late" was not
    // delivered.
    EXPECT_EQ(log.Next(), "after");
}

// Two scripts that send at once: every command each was told had been sent arrives, in the
// order each script sent them.
TEST_F(KivcomTest, TwoLoopsOfSendsLoseNothing)
{
    constexpr int perLoop = 30;
    // One list for each thread, so the two loops write without a lock.
    std::vector<int> statuses[2];
    std::vector<std::thread> loops;
    // The loop number is captured by value because it changes while the threads start; the rest is
    // shared by reference.
    for (int loop = 0; loop < 2; ++loop)
        loops.emplace_back([&, loop] {
            for (int i = 0; i < perLoop; ++i)
                statuses[loop].push_back(
                    RunKivcom({"-w", "60", "--send", "loop" + std::to_string(loop) + " " + std::to_string(i)})
                        .status);
        });
    std::vector<std::string> received[2];
    for (int n = 0; n < 2 * perLoop; ++n) {
        // The commands are taken while the loops still run. Those of the two scripts may
        // interleave freely, so just the order within each script is checked.
        const auto command = log.Next(std::chrono::seconds(60));
        if (!command)
            break;
        // In "loop1 17" the character at 4 is the script, '1', and the text from 6 on is its
        // count, "17".
        received[command->at(4) - '0'].push_back(command->substr(6));
    }
    for (auto &loop : loops)
        loop.join();
    for (int loop = 0; loop < 2; ++loop) {
        EXPECT_EQ(statuses[loop], std::vector<int>(perLoop, 0)) << loop;
        std::vector<std::string> expected;
        for (int i = 0; i < perLoop; ++i)
            expected.push_back(std::to_string(i));
        EXPECT_EQ(received[loop], expected) << loop;
    }
}

TEST_F(KivcomTest, PathTooLongForThePipeIsRefused)
{
    const auto result = RunKivcom({"/" + std::string(300, 'x')});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("longer than"), std::string::npos) << result.errors;
    // The log stays empty, so the path is refused before even the message that names the caller
    // goes out.
    EXPECT_TRUE(log.StaysEmpty(100ms));
}

// kivcom copied into a folder of its own, with or without an editor beside it.
class KivcomStartTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // kivcom looks for an editor named kiv in its own folder. The copy starts without one, and
        // each test decides whether to put something there.
        ASSERT_TRUE(fs::create_directory(programDir));
        fs::copy_file(KIV_BIN_DIR "/kivcom", programDir + "/kivcom");
        fs::create_directory(runtimeDir);
        fs::permissions(runtimeDir, fs::perms::owner_all);
    }

    // Must come before the two paths, which are built from it as the members are initialised.
    TempDir base;
    const std::string programDir = base.Path() + "/bin";
    const std::string runtimeDir = base.Path() + "/run";
};

TEST_F(KivcomStartTest, StartsTheEditorBesideItWhenNoneServes)
{
    fs::copy_file(KIV_BIN_DIR "/kivcom_fake_editor", programDir + "/kiv");
    const auto result = RunProgram(programDir + "/kivcom", {"msg.txt"}, runtimeDir, base.Path());
    EXPECT_EQ(result.status, 0) << result.errors;
    // The first line shows the arguments kivcom gives an editor it starts itself, and "reply 0" is
    // the result that WriteReply returned.
    const std::vector<std::string> expected = {"args: /P /-", "/:" + std::to_string(getpid()),
                                               "/" + base.Path() + "/msg.txt", "/+", "reply 0"};
    // The editor notes its reply after sending it, so kivcom may have ended before the note.
    std::vector<std::string> lines;
    // Rereads the whole file up to 500 times, 10 ms apart, which allows about 5 s. The first look
    // comes without a pause.
    for (int i = 0; i < 500 && lines != expected; ++i) {
        if (i > 0)
            usleep(10000);
        std::ifstream in(runtimeDir + "/fake_editor.log");
        lines.clear();
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    EXPECT_EQ(lines, expected);
}

// An editor that dies at once, as one does without a display, after two lines of error output.
void InstallDyingEditor(const std::string &path)
{
    // The temporary stream is closed at the end of this statement, so the script is complete
    // before it is made executable.
    std::ofstream(path) << "#!/bin/sh\n"
                           "echo 'qt.qpa.xcb: could not connect to display :99' >&2\n"
                           "echo 'the second line' >&2\n"
                           "exit 1\n";
    fs::permissions(path, fs::perms::owner_all);
}

TEST_F(KivcomStartTest, AnEditorThatDiesIsExplainedByItsFirstErrorLine)
{
    InstallDyingEditor(programDir + "/kiv");
    // DISPLAY is set explicitly, so the hint about a missing one must not appear, whatever the
    // environment of the test run holds.
    const auto result =
        RunProgram(programDir + "/kivcom", {"msg.txt"}, runtimeDir, base.Path(), {{"DISPLAY", ":99"}});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("ended before it served the pipe"), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("qt.qpa.xcb: could not connect to display :99"), std::string::npos)
        << result.errors;
    // Just the first line of the editor's error output is passed on.
    EXPECT_EQ(result.errors.find("second line"), std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find("DISPLAY is not set"), std::string::npos) << result.errors;
}

TEST_F(KivcomStartTest, AnEditorThatDiesWithoutADisplaySaysSo)
{
    InstallDyingEditor(programDir + "/kiv");
    // The three variables are removed because the test run may itself have a display, which would
    // keep the hint from appearing.
    const auto result =
        RunProgram(programDir + "/kivcom", {"msg.txt"}, runtimeDir, base.Path(),
                   {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"QT_QPA_PLATFORM", nullptr}});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("DISPLAY is not set"), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("could not connect to display"), std::string::npos) << result.errors;
}

TEST_F(KivcomStartTest, NoEditorToStartMeansExitOne)
{
    const auto result = RunProgram(programDir + "/kivcom", {"msg.txt"}, runtimeDir, base.Path());
    EXPECT_EQ(result.status, 1);
    // The message names the path at which the editor was expected.
    EXPECT_NE(result.errors.find(programDir + "/kiv"), std::string::npos) << result.errors;
}

// An editor that is killed while it still holds messages of kivcom's that it has not carried out
// (stuck in a dialog, say): the edit was not done, so kivcom must say so with exit status 1,
// never 0 (done) or 2 (the editor took the file but closed without saving).
struct UnservedCase {
    const char *name;
    std::vector<std::string> arguments;
    std::string hangAt;              // FILE and CALLER stand for the messages of an edit of msg.txt
    std::vector<std::string> logged; // what the editor had taken when it was killed
};

// The parameters are mixed in through WithParamInterface, since the base fixture is a plain Test
// without any.
class KivcomUnservedTest : public KivcomStartTest, public ::testing::WithParamInterface<UnservedCase>
{
};

TEST_P(KivcomUnservedTest, EditorEndingFirstMeansExitOne)
{
    // A copy, because the placeholders are replaced in it. The path and process number exist only
    // at run time, after the table of cases was written.
    UnservedCase c = GetParam();
    const std::string file = "/" + base.Path() + "/msg.txt";
    const std::string caller = "/:" + std::to_string(getpid());
    auto fill = [&](std::string &text) {
        if (text == "FILE")
            text = file;
        else if (text == "CALLER")
            text = caller;
    };
    fill(c.hangAt);
    for (auto &line : c.logged)
        fill(line);
    kivtest::FakeEditor editor(runtimeDir, {"--hang-at", c.hangAt});
    ASSERT_TRUE(editor.WaitUntilServing());
    RunResult result;
    std::thread kivcomRun(
        [&] { result = RunProgram(programDir + "/kivcom", c.arguments, runtimeDir, base.Path()); });
    // Kept in a variable and asserted after the join: a failed ASSERT returns at once, and
    // destroying a thread that is not joined ends the whole program.
    const bool taken = editor.WaitForLog(c.logged);
    editor.Kill();
    kivcomRun.join();
    ASSERT_TRUE(taken) << ::testing::PrintToString(editor.Log());
    EXPECT_EQ(result.status, 1) << result.errors;
    EXPECT_NE(result.errors.find("ended before it carried out"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, KivcomUnservedTest,
    ::testing::Values(UnservedCase{"EditStuckAtTheFile", {"msg.txt"}, "FILE", {"CALLER", "FILE"}},
                      UnservedCase{"SendStuckAtTheFirst", {"--send", "/T", "/+"}, "/T", {"/T"}},
                      UnservedCase{"SendStuckAtTheLast", {"--send", "/T", "/+"}, "/+", {"/T", "/+"}}),
    [](const ::testing::TestParamInfo<UnservedCase> &info) { return std::string(info.param.name); });

} // namespace
