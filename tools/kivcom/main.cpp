// kivcom: hands a file to the editor over its command pipe and waits until the user has finished
// with it (the reply "OK"), so that the editor can serve as $EDITOR for mail programs and git.
#include "platform/DataFiles.h"
#include "platform/StandardOptions.h"
#include "remote/PipeClient.h"
#include "remote/PipeServer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Exit statuses: the edit ended with "OK"; the edit was not done (no editor reached, or it ended
// before it had carried out everything sent); the editor took the file, then closed without "OK".
constexpr int ExitOk = 0;
constexpr int ExitNoConnection = 1;
constexpr int ExitNoReply = 2;

constexpr auto EditorStartLimit = 20s;
constexpr int DefaultBusyLimitSeconds = 300;

constexpr const char *Program = "kivcom";

const char Help[] =
    "usage: kivcom [-w SECONDS] FILE\n"
    "       kivcom [-w SECONDS] -r FILE\n"
    "       kivcom [-w SECONDS] --send MESSAGE...\n"
    "Hands FILE to Kivet Editor through its command pipe (starting the editor when none serves\n"
    "it) and returns when the edit ends with Save all & exit (Alt+X) or Exit (F3).\n"
    "\n"
    "  -r FILE             view FILE read-only, the same way\n"
    "  --send MESSAGE...   send raw pipe commands (/T, /X ...), return once carried out\n"
    "  -w SECONDS          wait at most this long while another client holds the editor (300)\n"
    "  --                  the next argument is the file, even when it begins with \"-\"\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "Exit status: 0 the editor answered \"OK\" (the file is saved); 1 the edit was not done\n"
    "(no editor reached, or it ended first); 2 the editor closed without \"OK\", or bad\n"
    "arguments.\n";

struct Options {
    enum class Mode { Edit, View, Send } mode = Mode::Edit;
    std::vector<std::string> arguments; // the file, or the raw messages
    int busyLimitSeconds = DefaultBusyLimitSeconds;
};

[[noreturn]] void Fail(int status, const std::string &text)
{
    std::fprintf(stderr, "kivcom: %s\n", text.c_str());
    std::exit(status);
}

[[noreturn]] void FailUsage(const std::string &what)
{
    std::exit(kiv::UsageError(Program, what));
}

Options ParseOptions(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto answered = kiv::AnswerStandardOption(Program, args, Help, "--"))
        std::exit(*answered);
    if (!args.empty() && args[0] == "-h")
        std::exit(*kiv::AnswerStandardOption(Program, {"--help"}, Help));
    Options options;
    size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "-w") {
            if (i + 1 == args.size())
                FailUsage("option -w needs a number of seconds");
            const std::string &value = args[++i];
            char *end = nullptr;
            const long seconds = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || seconds < 0 || seconds > 86400)
                FailUsage("-w wants a number of seconds (0 to 86400), not \"" + value + "\"");
            options.busyLimitSeconds = static_cast<int>(seconds);
        } else if (arg == "-r" && options.mode == Options::Mode::Edit) {
            options.mode = Options::Mode::View;
        } else if (arg == "--send" && options.mode == Options::Mode::Edit) {
            options.mode = Options::Mode::Send;
            ++i; // every argument after it is a message, taken whole
            break;
        } else if (arg == "-r" || arg == "--send") {
            FailUsage("-r and --send do not go together");
        } else if (arg == "--") {
            ++i; // a file whose name begins with "-"
            break;
        } else if (arg.size() > 1 && arg[0] == '-') {
            FailUsage("unknown option \"" + arg + "\"");
        } else {
            break;
        }
    }
    options.arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    if (options.mode == Options::Mode::Send) {
        if (options.arguments.empty())
            FailUsage("--send needs a MESSAGE");
    } else if (options.arguments.empty()) {
        FailUsage("no FILE given");
    } else if (options.arguments.size() > 1) {
        FailUsage("one FILE at a time: unexpected argument \"" + options.arguments[1] + "\"");
    } else if (options.arguments.front().empty()) {
        FailUsage("the FILE name is empty");
    }
    return options;
}

// The file's absolute path as a pipe message: its leading "/" doubled, since "/" and a letter
// would make a command.
std::string FileMessage(const std::string &file)
{
    std::string path = file;
    if (path.front() != '/') {
        std::vector<char> cwd(4096);
        if (getcwd(cwd.data(), cwd.size()) == nullptr)
            Fail(ExitNoConnection, std::string("cannot read the current directory: ") + std::strerror(errno));
        path = std::string(cwd.data()) + "/" + path;
    }
    const std::string message = "/" + path;
    if (message.size() > kiv::PipeServer::ReadSize)
        Fail(ExitNoConnection, "the path " + path + " is longer than the editor's pipe takes (" +
                                   std::to_string(kiv::PipeServer::ReadSize - 1) + " bytes)");
    return message;
}

std::vector<std::string> EditMessages(const Options &options)
{
    const std::string file = FileMessage(options.arguments.front());
    // The caller names itself, so that the editor can switch back to it at the end.
    std::vector<std::string> messages = {"/:" + std::to_string(getppid())};
    if (options.mode == Options::Mode::View) {
        messages.insert(messages.end(), {"/R", file, "/M"});
    } else {
        messages.push_back(file);
    }
    messages.push_back("/+");
    return messages;
}

// An editor kivcom started: its process and the read end of its error output, which is kept
// until the editor serves the pipe, so that kivcom can say why an editor that died did so.
struct StartedEditor {
    pid_t pid = 0;
    int errors = -1;
    std::string firstErrors; // the start of what it wrote there
};

// Starts "kiv /P /-" from kivcom's own directory, in a session of its own so that the terminal's
// signals do not reach it, with its diagnostics kept out of the caller's terminal.
StartedEditor StartEditor()
{
    const std::string program = kiv::ProgramDirectory() + "kiv";
    if (access(program.c_str(), X_OK) != 0)
        Fail(ExitNoConnection,
             "no editor serves the pipe, and " + program + " cannot be started: " + std::strerror(errno));
    int errors[2] = {-1, -1};
    if (pipe2(errors, O_CLOEXEC) != 0)
        errors[0] = errors[1] = -1;
    const pid_t child = fork();
    if (child < 0)
        Fail(ExitNoConnection, "cannot start " + program + ": " + std::strerror(errno));
    if (child == 0) {
        setsid();
        // Once kivcom stops reading, the editor's later diagnostics are dropped, never fatal.
        signal(SIGPIPE, SIG_IGN);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(errors[1] >= 0 ? errors[1] : null, STDERR_FILENO);
        }
        execl(program.c_str(), "kiv", "/P", "/-", static_cast<char *>(nullptr));
        _exit(127);
    }
    if (errors[1] >= 0) {
        close(errors[1]);
        fcntl(errors[0], F_SETFL, O_NONBLOCK);
    }
    return {child, errors[0], {}};
}

// Takes what the editor wrote to its error output so far, keeping the first part of it; the pipe
// is drained so that a talkative editor never blocks on it.
void CollectErrors(StartedEditor &editor)
{
    constexpr size_t Kept = 1024;
    char buffer[4096];
    ssize_t got = 0;
    while (editor.errors >= 0 && (got = read(editor.errors, buffer, sizeof buffer)) > 0)
        editor.firstErrors.append(
            buffer, std::min(static_cast<size_t>(got), Kept - std::min(Kept, editor.firstErrors.size())));
}

void StopCollectingErrors(StartedEditor &editor)
{
    if (editor.errors >= 0)
        close(editor.errors);
    editor.errors = -1;
}

// Why a started editor ended before it served the pipe: no display to open its window on, and the
// first line it wrote to its error output.
std::string EndReason(StartedEditor &editor, int status)
{
    CollectErrors(editor);
    const std::string &errors = editor.firstErrors;
    const size_t start = errors.find_first_not_of(" \t\r\n");
    std::string firstLine = start == std::string::npos
                                ? std::string()
                                : errors.substr(start, errors.find_first_of("\r\n", start) - start);
    const auto unset = [](const char *name) {
        const char *value = std::getenv(name);
        return value == nullptr || *value == '\0';
    };
    std::string reason;
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("QT_QPA_PLATFORM"))
        reason = "no display to open its window on (DISPLAY is not set)";
    if (!firstLine.empty())
        reason += (reason.empty() ? "" : "; ") + std::string("it said: ") + firstLine;
    if (reason.empty())
        reason = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                     : "exit status " + std::to_string(WEXITSTATUS(status));
    return reason;
}

bool ChildHasEnded(pid_t child, int &status)
{
    return child > 0 && waitpid(child, &status, WNOHANG) == child;
}

// Connects, starting an editor when none serves the pipe and waiting while another client holds it.
void ConnectToEditor(kiv::PipeClient &client, const Options &options)
{
    using Connection = kiv::PipeClient::Connection;
    StartedEditor editor;
    int status = 0;
    Clock::time_point startDeadline;
    Clock::time_point busySince;
    bool toldBusy = false;
    std::optional<Clock::time_point> busyDeadline;
    for (;;) {
        switch (client.Connect()) {
        case Connection::Connected:
            StopCollectingErrors(editor);
            return;
        case Connection::Unsafe:
        case Connection::Failed:
            Fail(ExitNoConnection, client.ErrorText());
        case Connection::NoEditor:
            if (options.mode == Options::Mode::Send)
                Fail(ExitNoConnection, "no editor serves the pipe " + client.SocketPath());
            if (editor.pid == 0) {
                editor = StartEditor();
                startDeadline = Clock::now() + EditorStartLimit;
            } else if (ChildHasEnded(editor.pid, status)) {
                Fail(ExitNoConnection, "the editor ended before it served the pipe " + client.SocketPath() +
                                           ": " + EndReason(editor, status));
            } else if (Clock::now() > startDeadline) {
                Fail(ExitNoConnection, "the editor did not serve the pipe " + client.SocketPath() +
                                           " within " + std::to_string(EditorStartLimit.count()) + " s");
            }
            CollectErrors(editor);
            std::this_thread::sleep_for(50ms);
            break;
        case Connection::Busy:
            if (!busyDeadline) {
                busySince = Clock::now();
                busyDeadline = busySince + std::chrono::seconds(options.busyLimitSeconds);
            }
            // Between two clients the pipe is busy for a moment; say something only when it lasts.
            if (!toldBusy && Clock::now() >= busySince + 1s) {
                std::fprintf(stderr, "kivcom: another client holds the editor's pipe; waiting up to %d s\n",
                             options.busyLimitSeconds);
                toldBusy = true;
            }
            if (Clock::now() >= *busyDeadline)
                Fail(ExitNoConnection, "gave up after " + std::to_string(options.busyLimitSeconds) +
                                           " s: another client still holds the editor's pipe " +
                                           client.SocketPath());
            // A long wait is another client's edit: ask less often.
            std::this_thread::sleep_for(Clock::now() < busySince + 2s ? 10ms : 250ms);
            break;
        }
    }
}

void SendAll(kiv::PipeClient &client, const std::vector<std::string> &messages)
{
    for (const auto &message : messages) {
        const int error = client.Send(message);
        if (error == EPIPE || error == ECONNRESET)
            Fail(ExitNoConnection,
                 "the editor ended before it took everything sent to " + client.SocketPath());
        if (error != 0)
            Fail(ExitNoConnection, "cannot send to " + client.SocketPath() + ": " + std::strerror(error));
    }
}

[[noreturn]] void FailUnserved(const kiv::PipeClient &client)
{
    Fail(ExitNoConnection,
         "the editor ended before it carried out everything sent to " + client.SocketPath());
}

int WaitForOk(kiv::PipeClient &client)
{
    using Reply = kiv::PipeClient::Reply;
    switch (client.WaitForReply()) {
    case Reply::Ok:
        return ExitOk;
    case Reply::Unserved:
        FailUnserved(client);
    case Reply::Closed:
        Fail(ExitNoReply, "the editor closed the connection without \"OK\"");
    case Reply::Unexpected:
        Fail(ExitNoReply, "the editor answered something other than \"OK\"");
    default:
        Fail(ExitNoReply, client.ErrorText());
    }
}

// Raw messages count as sent once the editor has carried them out.
int WaitForSent(kiv::PipeClient &client)
{
    using Reply = kiv::PipeClient::Reply;
    switch (client.WaitUntilCarriedOut()) {
    case Reply::Ok:
        return ExitOk;
    case Reply::Unserved:
        FailUnserved(client);
    default:
        Fail(ExitNoConnection, client.ErrorText());
    }
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = ParseOptions(argc, argv);
    const auto messages = options.mode == Options::Mode::Send ? options.arguments : EditMessages(options);
    kiv::PipeClient client;
    ConnectToEditor(client, options);
    SendAll(client, messages);
    if (options.mode == Options::Mode::Send)
        return WaitForSent(client);
    return WaitForOk(client);
}
