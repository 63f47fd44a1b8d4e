/*
 * Drives a command server over Unix sockets in a temporary directory, using real client
 * connections. The server's callback stores what it receives in a CommandLog, and a test reads the
 * log back with Next() to compare it with what was sent. Reading the log also serves as
 * synchronisation: once a command has come out, the server must have accepted the client that sent
 * it. The server handles one client at a time, so a test that connects after a disconnect has to
 * retry until the server listens again. Tests that need special options, a prepared directory or a
 * separate process build their own server instead of using the shared fixture.
 */
#include "PipeTestSupport.h"
#include "remote/PipeClient.h"
#include "remote/PipeServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

using namespace std::chrono_literals;
using kivtest::CommandLog;
using kivtest::RawClient;
using kivtest::TempDir;

// Connects again and again until the server listens again after a disconnect.
int ConnectWhenFree(RawClient &client, const std::string &socketPath)
{
    // Starting with ECONNREFUSED lets the loop run at least once. Success or a different error
    // ends it at once and is returned; steady refusal gives up after 200 tries, about two seconds
    // of sleeping.
    int error = ECONNREFUSED;
    for (int attempt = 0; attempt < 200 && error == ECONNREFUSED; ++attempt) {
        error = client.Connect(socketPath);
        if (error == ECONNREFUSED)
            std::this_thread::sleep_for(10ms);
    }
    return error;
}

// Gives every test a server that is already started on a directory of its own, together with the
// log its commands end up in.
class PipeServerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on a
        // running server.
        ASSERT_FALSE(dir.Path().empty());
        ASSERT_EQ(server.Start(), 0) << server.StartErrorText();
    }

    // Connects and makes sure the server has taken this client (its first message arrived).
    void ConnectAndGreet(RawClient &client, const std::string &greeting = "hello")
    {
        // A successful connect only shows that the kernel has queued the connection, hence the
        // wait for the greeting. An ASSERT that fails in here leaves this helper, not the test
        // that called it.
        ASSERT_EQ(client.Connect(server.SocketPath()), 0);
        ASSERT_TRUE(client.Send(greeting));
        ASSERT_EQ(log.Next(), greeting);
    }

    // This member hides the free function of the same name inside the fixture, so the call needs
    // the leading :: to avoid calling itself.
    int ConnectWhenFree(RawClient &client) { return ::ConnectWhenFree(client, server.SocketPath()); }

    // The order of these members matters. The server is built from dir and its callback writes to
    // log, so both must come first; destruction runs backwards, so the server is gone before they
    // are.
    TempDir dir;
    CommandLog log;
    kiv::PipeServer server{[this](std::string command) { log.Add(std::move(command)); },
                           kiv::PipeServer::Options{dir.Path()}};
};

TEST_F(PipeServerTest, StartingEntersRemoteModeAndServesAPrivateSocket)
{
    EXPECT_TRUE(kiv::RemoteMode());
    EXPECT_EQ(server.SocketPath(), dir.Path() + "/KIVcom.pip");
    struct stat st {
    };
    // With lstat a symbolic link in the socket's place would show up as a link and fail the next
    // check, where stat would follow it.
    ASSERT_EQ(lstat(server.SocketPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // The mask 077 keeps the group and other bits: 0600 leaves 0, while 0660 would leave 060 and
    // fail.
    EXPECT_EQ(st.st_mode & 077, 0u) << "nobody else may reach the socket";
}

TEST_F(PipeServerTest, MessagesArriveAsCommandsInOrder)
{
    RawClient client;
    ASSERT_EQ(client.Connect(server.SocketPath()), 0);
    // All four go out before the first is looked at, so they may be waiting together, and still
    // each has to come out as a command of its own.
    ASSERT_TRUE(client.Send("abc"));
    ASSERT_TRUE(client.Send("/:1234"));
    ASSERT_TRUE(client.Send("//home/me/msg.txt"));
    ASSERT_TRUE(client.Send("/+"));
    EXPECT_EQ(log.Next(), "abc");
    EXPECT_EQ(log.Next(), "/:1234");
    EXPECT_EQ(log.Next(), "//home/me/msg.txt");
    EXPECT_EQ(log.Next(), "/+");
}

TEST_F(PipeServerTest, MessageIsCutAtItsFirstNulByte)
{
    RawClient client;
    ASSERT_EQ(client.Connect(server.SocketPath()), 0);
    // The explicit length is needed because a string built from the bare literal would end at the
    // first zero byte and never send the "b".
    ASSERT_TRUE(client.Send(std::string("a\0b", 3)));
    ASSERT_TRUE(client.Send(std::string("\0xyz", 4)));
    EXPECT_EQ(log.Next(), "a");
    EXPECT_EQ(log.Next(), "") << "a message that starts with 0 still arrives, empty";
}

// Reads take 256 bytes; a read that leaves more behind fails and loses its bytes, and the next
// read follows 100 ms later.
TEST_F(PipeServerTest, LongMessagesLoseAllButTheirLastRead)
{
    // For 600 bytes the reads are 256, 256 and 88: the first two leave data behind and are lost,
    // the third delivers 88. For 512 only the first read leaves something, so a full 256 bytes
    // arrive.
    struct Case {
        size_t length;
        size_t delivered;
        int lostReads;
    } cases[] = {{256, 256, 0}, {257, 1, 1}, {300, 44, 1}, {512, 256, 1}, {600, 88, 2}};
    RawClient client;
    ASSERT_EQ(client.Connect(server.SocketPath()), 0);
    for (const auto &c : cases) {
        std::string message;
        for (size_t i = 0; i < c.length; ++i)
            message += static_cast<char>('a' + i / 256); // each read's bytes have a letter of their own
        const auto sent = std::chrono::steady_clock::now();
        ASSERT_TRUE(client.Send(message));
        const auto command = log.Next();
        const auto elapsed = std::chrono::steady_clock::now() - sent;
        ASSERT_TRUE(command) << c.length;
        // With 300 bytes the message is 256 times "a" and 44 times "b", so the expected tail is
        // the 44 "b"s. A wrong piece of the right length would be noticed by its letter.
        EXPECT_EQ(*command, message.substr(c.length - c.delivered)) << c.length;
        // Only a lower bound, with 10 ms of slack per lost read, so a slow machine cannot fail it.
        // Two lost reads must take at least 180 ms.
        EXPECT_GE(elapsed, c.lostReads * 90ms) << c.length;
    }
    // Shows that the lost reads cost neither the connection nor the start of the next message.
    ASSERT_TRUE(client.Send("after"));
    EXPECT_EQ(log.Next(), "after");
}

TEST_F(PipeServerTest, ZeroLengthMessageDisconnectsAndTheNextClientIsServed)
{
    RawClient first;
    ConnectAndGreet(first);
    // On the receiving side an empty packet makes the read return 0, just as a closed connection
    // does.
    ASSERT_TRUE(first.Send(""));
    bool closed = false;
    first.Receive(closed);
    EXPECT_TRUE(closed) << "the server must end the connection";

    RawClient second;
    ASSERT_EQ(ConnectWhenFree(second), 0);
    ASSERT_TRUE(second.Send("/T"));
    EXPECT_EQ(log.Next(), "/T");
}

TEST_F(PipeServerTest, ClientCloseLeadsBackToWaitingForTheNextClient)
{
    for (int round = 0; round < 3; ++round) {
        // Declared inside the loop because the test relies on its going out of scope to end the
        // connection before the next round.
        RawClient client;
        ASSERT_EQ(ConnectWhenFree(client), 0) << round;
        ASSERT_TRUE(client.Send("round " + std::to_string(round)));
        EXPECT_EQ(log.Next(), "round " + std::to_string(round));
    }
}

TEST_F(PipeServerTest, SecondClientIsRefusedAtOnceWhileOneIsConnected)
{
    RawClient first;
    // The greeting matters here: until the server has accepted the first client, a second one
    // could still be queued instead of refused.
    ConnectAndGreet(first);

    RawClient second;
    EXPECT_EQ(second.Connect(server.SocketPath()), ECONNREFUSED);
    kiv::PipeClient busy(dir.Path());
    EXPECT_EQ(busy.Connect(), kiv::PipeClient::Connection::Busy);

    first.Close();
    ASSERT_EQ(ConnectWhenFree(second), 0);
    ASSERT_TRUE(second.Send("second"));
    EXPECT_EQ(log.Next(), "second");
}

// Clients that connected while the editor was busy with something else (here: stopped before it
// accepted anyone) have sent successfully; all of it is carried out, client after client, in the
// order they connected.
TEST(PipeQueueTest, ClientsConnectedBeforeTheFirstIsAcceptedAreAllServedInOrder)
{
    TempDir dir;
    kivtest::FakeEditor editor(dir.Path(), {"--keep"});
    ASSERT_TRUE(editor.WaitUntilServing());
    // A stopped process accepts nobody, but its listening socket stays open and the kernel goes on
    // completing connections and holding their messages.
    editor.Signal(SIGSTOP);
    const std::string socket = dir.Path() + "/KIVcom.pip";
    RawClient first;
    RawClient second;
    ASSERT_EQ(first.Connect(socket), 0);
    ASSERT_TRUE(first.Send("first"));
    ASSERT_TRUE(first.Send("first again"));
    ASSERT_EQ(second.Connect(socket), 0);
    ASSERT_TRUE(second.Send("second"));
    first.Close(); // as kivcom --send does once it has sent
    editor.Signal(SIGCONT);
    EXPECT_TRUE(editor.WaitForLog({"first", "first again", "second"}))
        << ::testing::PrintToString(editor.Log());
    // The second client is served now: what it sends next arrives too.
    ASSERT_TRUE(second.Send("second again"));
    EXPECT_TRUE(editor.WaitForLog({"first", "first again", "second", "second again"}))
        << ::testing::PrintToString(editor.Log());
}

TEST_F(PipeServerTest, SecondServerFindsTheNameServedAndStaysInRemoteMode)
{
    CommandLog otherLog;
    kiv::PipeServer other([&](std::string command) { otherLog.Add(std::move(command)); },
                          kiv::PipeServer::Options{dir.Path()});
    EXPECT_EQ(other.Start(), EADDRINUSE);
    EXPECT_FALSE(other.Serving());
    EXPECT_TRUE(kiv::RemoteMode());
    // Stopping a server that never got the name must not remove the socket file of the one that
    // did; the connection below checks this.
    other.Stop();

    RawClient client;
    ASSERT_EQ(client.Connect(server.SocketPath()), 0) << "the first server's socket must survive";
    ASSERT_TRUE(client.Send("still here"));
    EXPECT_EQ(log.Next(), "still here");
    // The short wait gives a command that went astray to the second server time to show up.
    EXPECT_TRUE(otherLog.StaysEmpty(50ms));
}

TEST_F(PipeServerTest, ReplyGoesToTheConnectedClient)
{
    EXPECT_EQ(server.WriteReply(), ENOTCONN) << "no client, nowhere to write";
    kiv::PipeClient client(dir.Path());
    ASSERT_EQ(client.Connect(), kiv::PipeClient::Connection::Connected);
    ASSERT_EQ(client.Send("/+"), 0);
    // Waiting for the command ensures that the server has taken the client; before that,
    // WriteReply could still find nobody connected.
    ASSERT_EQ(log.Next(), "/+");
    EXPECT_EQ(server.WriteReply(), 0);
    EXPECT_EQ(client.WaitForReply(10000), kiv::PipeClient::Reply::Ok);
}

TEST_F(PipeServerTest, ManyMessagesOfEveryShortLengthAllArriveInOrder)
{
    RawClient client;
    ASSERT_EQ(client.Connect(server.SocketPath()), 0);
    constexpr int count = 3000;
    std::thread sender([&] {
        // The longest message has 239 dots and 4 digits, 243 bytes, which stays below the 256 of
        // one read, so none may be cut. The number in front reveals a lost or swapped message.
        for (int i = 0; i < count; ++i)
            client.Send(std::to_string(i) + std::string(static_cast<size_t>(i % 240), '.'));
    });
    for (int i = 0; i < count; ++i) {
        const auto command = log.Next();
        ASSERT_TRUE(command) << i;
        ASSERT_EQ(*command, std::to_string(i) + std::string(static_cast<size_t>(i % 240), '.'));
    }
    sender.join();
}

TEST(PipeSilentClientTest, AClientThatSendsNothingIsDroppedAndTheNextIsServed)
{
    TempDir dir;
    CommandLog log;
    kiv::PipeServer::Options options{dir.Path()};
    options.firstMessageTimeoutMs = 300;
    kiv::PipeServer server([&log](std::string command) { log.Add(std::move(command)); }, options);
    ASSERT_EQ(server.Start(), 0) << server.StartErrorText();
    RawClient silent;
    ASSERT_EQ(silent.Connect(server.SocketPath()), 0);
    bool closed = false;
    EXPECT_EQ(silent.Receive(closed, 5000), "");
    EXPECT_TRUE(closed) << "a silent client must not hold the pipe";

    // One that has spoken may wait for its reply as long as the edit takes.
    RawClient waiting;
    ASSERT_EQ(ConnectWhenFree(waiting, server.SocketPath()), 0);
    ASSERT_TRUE(waiting.Send("//home/me/msg.txt"));
    EXPECT_EQ(log.Next(), "//home/me/msg.txt");
    // Twice the 300 ms limit, so the client would be dropped by now if the limit still applied
    // after its first message.
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(server.WriteReply(), 0) << "the client that spoke is still connected";
}

TEST_F(PipeServerTest, StopEndsTheThreadAndRemovesTheSocket)
{
    RawClient client;
    // Greeting first means that Stop() has to end a connection in use, not merely one waiting in
    // the queue.
    ConnectAndGreet(client);
    server.Stop();
    EXPECT_FALSE(server.Serving());
    EXPECT_FALSE(std::filesystem::exists(server.SocketPath()));
    bool closed = false;
    client.Receive(closed);
    EXPECT_TRUE(closed);
}

TEST(PipeServerNameTest, SocketLeftByADeadEditorIsReplaced)
{
    TempDir dir;
    const std::string path = dir.Path() + "/KIVcom.pip";
    {
        // A socket bound and never closed properly: nobody listens, nobody holds the lock.
        const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        // bind creates the socket file, and the close below does not remove it: a Unix socket's
        // path stays until it is unlinked.
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
        close(fd);
    }
    kiv::PipeClient probe(dir.Path());
    // Connecting to a socket without a listener is refused, as it is while a server is occupied,
    // yet here the answer must be NoEditor and not Busy.
    EXPECT_EQ(probe.Connect(), kiv::PipeClient::Connection::NoEditor);

    CommandLog log;
    kiv::PipeServer server([&](std::string command) { log.Add(std::move(command)); },
                           kiv::PipeServer::Options{dir.Path()});
    ASSERT_EQ(server.Start(), 0) << server.StartErrorText();
    RawClient client;
    ASSERT_EQ(client.Connect(path), 0);
    ASSERT_TRUE(client.Send("abc"));
    EXPECT_EQ(log.Next(), "abc");
}

TEST(PipeServerNameTest, DirectoryOthersCanEnterIsRefused)
{
    TempDir base;
    // The first two directories are refused for their permission bits. The third is private
    // itself, so only the symbolic link leading to it can be the reason.
    struct Case {
        const char *name;
        mode_t mode;
        bool symlink;
    } cases[] = {{"open", 0755, false}, {"groupwritable", 0770, false}, {"link", 0700, true}};
    for (const auto &c : cases) {
        const std::string real = base.Path() + "/" + c.name + ".real";
        ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
        // mkdir applies the umask, which at 022 would turn 0770 into 0750; chmod sets the exact
        // mode.
        ASSERT_EQ(chmod(real.c_str(), c.mode), 0);
        std::string dir = real;
        if (c.symlink) {
            dir = base.Path() + "/" + c.name;
            ASSERT_EQ(symlink(real.c_str(), dir.c_str()), 0);
        }
        kiv::PipeServer server([](std::string) {}, kiv::PipeServer::Options{dir});
        EXPECT_NE(server.Start(), 0) << c.name;
        EXPECT_NE(server.StartErrorText().find(dir), std::string::npos) << server.StartErrorText();
        // Looks in the real directory, so a socket created through the link would be found as
        // well.
        EXPECT_FALSE(std::filesystem::exists(real + "/KIVcom.pip")) << c.name;
        kiv::PipeClient client(dir);
        EXPECT_EQ(client.Connect(), kiv::PipeClient::Connection::Unsafe) << c.name;
    }
}

TEST(PipeServerNameTest, MissingDirectoryIsCreatedPrivate)
{
    TempDir base;
    const std::string dir = base.Path() + "/kivet-test";
    kiv::PipeServer server([](std::string) {}, kiv::PipeServer::Options{dir});
    ASSERT_EQ(server.Start(), 0) << server.StartErrorText();
    struct stat st {
    };
    ASSERT_EQ(lstat(dir.c_str(), &st), 0);
    // st_mode also holds the file type, which the mask 0777 removes before the comparison.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A peer of another user is disconnected before anything it sent is read.
class PipePeerTest : public ::testing::Test
{
  protected:
    TempDir dir;
    CommandLog log;
};

TEST_F(PipePeerTest, ClientOfAnotherUserIsRefused)
{
    // Serve a user other than ourselves: our own client then stands for a stranger.
    kiv::PipeServer server([&](std::string command) { log.Add(std::move(command)); },
                           kiv::PipeServer::Options{dir.Path(), geteuid() + 1});
    ASSERT_EQ(server.Start(), 0) << server.StartErrorText();
    RawClient stranger;
    // Connecting succeeds even for a stranger, because the kernel completes it before the server
    // can look at the peer.
    ASSERT_EQ(stranger.Connect(server.SocketPath()), 0);
    // The result is ignored because the server may already have closed the connection.
    stranger.Send("/X");
    bool closed = false;
    stranger.Receive(closed);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(log.StaysEmpty(300ms));
}

TEST_F(PipePeerTest, ProcessRunningAsAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run a client as another user";
    kiv::PipeServer server([&](std::string command) { log.Add(std::move(command)); },
                           kiv::PipeServer::Options{dir.Path()});
    ASSERT_EQ(server.Start(), 0) << server.StartErrorText();
    // Let the stranger reach the socket at all, so that only the peer check stands in its way.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0711), 0);
    ASSERT_EQ(chmod(server.SocketPath().c_str(), 0666), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first: after setuid has given up root, the process may no longer
        // change its group.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(10);
        const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, (dir.Path() + "/KIVcom.pip").c_str(), sizeof(address.sun_path) - 1);
        if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0)
            _exit(11);
        // MSG_NOSIGNAL prevents SIGPIPE if the server has closed already; a child killed by it
        // would fail the WIFEXITED check.
        send(fd, "/X", 2, MSG_NOSIGNAL);
        char byte;
        const ssize_t got = recv(fd, &byte, 1, 0);
        // _exit skips destructors and exit handlers, so the child does not clean up the directory
        // and server it shares with the parent. Codes 10 to 12 tell which step went wrong.
        _exit(got <= 0 ? 0 : 12); // the server must close without a word
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(log.StaysEmpty(300ms));

    chmod(dir.Path().c_str(), 0700);
    RawClient own;
    // Turning a stranger away must not end the service for the server's own user.
    ASSERT_EQ(ConnectWhenFree(own, server.SocketPath()), 0);
    ASSERT_TRUE(own.Send("abc"));
    EXPECT_EQ(log.Next(), "abc");
}

} // namespace
