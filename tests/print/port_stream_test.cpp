/*
 * Checks what a print port does with the bytes it is given, where the destination is a file or,
 * after a "|", a shell command that reads them on its input. A helper takes each print through
 * opening, writing and closing and returns the first failure, an empty string standing for
 * success. What a command made of its text is known when the port is closed, so its exit status is
 * reported there. Each test has a fresh folder under /tmp for its files.
 */
#include "print/PortStream.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using namespace std::chrono_literals;

class PortStreamTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // An array and not a pointer to a literal, because mkdtemp writes the name it has chosen
        // over the X characters.
        char pattern[] = "/tmp/kiv-port-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string Path(const char *name) const { return dir + "/" + name; }
    static std::string Read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static kiv::PortTarget Target(const std::string &destination)
    {
        // The third field marks a command. The destination keeps its "|", and so it appears in the
        // messages. Emptiness is tested first, before the first character is looked at.
        return {"LPT2", destination, !destination.empty() && destination[0] == '|'};
    }
    // Opens, writes and closes; answers the first failure.
    static std::string Print(const std::string &destination, std::string_view bytes,
                             std::chrono::milliseconds patience = 10s)
    {
        kiv::PortStream port(Target(destination), patience);
        std::string failure = port.Open();
        if (!failure.empty())
            return failure;
        // Close is called even when Write has failed, but the failure of Write is the one
        // returned, since it came first.
        failure = port.Write(bytes);
        const std::string closing = port.Close();
        return failure.empty() ? closing : failure;
    }

    std::string dir;
    // More than a pipe holds, so that writing has to wait for the command.
    const std::string big = std::string(1 << 20, 'x') + "\r\nend\r\n";
};

TEST_F(PortStreamTest, AFileReceivesTheBytesAndLosesWhatItHeld)
{
    // The old content is longer than the new print, so anything left of it would show after the
    // new bytes.
    std::ofstream(Path("out.prn")) << "an older and longer print";
    EXPECT_EQ(Print(Path("out.prn"), "a\r\n\fb\r\n"), "");
    EXPECT_EQ(Read(Path("out.prn")), "a\r\n\fb\r\n");
}

// A port file in a sticky folder anyone may write (/tmp) that another user has made a link to a
// file of root's is not followed; one's own link is.
TEST_F(PortStreamTest, AStrangersLinkInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can plant a link owned by another user";
    ASSERT_EQ(::mkdir(Path("shared").c_str(), 0777), 0);
    // The mode given to mkdir is cut by the umask; chmod sets the open permissions and the sticky
    // bit exactly.
    ASSERT_EQ(::chmod(Path("shared").c_str(), 01777), 0);
    std::ofstream(Path("roots.conf")) << "root's own";
    ASSERT_EQ(::symlink(Path("roots.conf").c_str(), Path("shared/lpt.prn").c_str()), 0);
    // lchown changes the link itself; chown would follow it and give away the file it points to.
    ASSERT_EQ(::lchown(Path("shared/lpt.prn").c_str(), 65534, 65534), 0);
    EXPECT_EQ(Print(Path("shared/lpt.prn"), "print"),
              "Error 13 opening LPT2 (" + Path("shared/lpt.prn") + "): Permission denied");
    EXPECT_EQ(Read(Path("roots.conf")), "root's own");

    // The link now belongs to root, who runs this test, so the same print goes through it and
    // replaces the target's content.
    ASSERT_EQ(::lchown(Path("shared/lpt.prn").c_str(), 0, 0), 0);
    EXPECT_EQ(Print(Path("shared/lpt.prn"), "print"), "");
    EXPECT_EQ(Read(Path("roots.conf")), "print");
}

TEST_F(PortStreamTest, ACommandReceivesTheBytesOnItsInput)
{
    EXPECT_EQ(Print("|cat > '" + Path("piped.prn") + "'", big), "");
    // The file can be read at once because closing the port waits for the command to end.
    EXPECT_EQ(Read(Path("piped.prn")), big);
}

TEST_F(PortStreamTest, FailuresNameThePortTheDestinationAndTheCause)
{
    const std::string missing = Path("no/such/dir/out.prn");
    // The rows fail at different stages: on opening, on writing and when the command has ended.
    // What a command wrote to its error output follows its exit status. The row with status 127
    // quotes /bin/sh itself, so its wording depends on the shell installed there.
    struct Case {
        std::string destination;
        std::string message;
    } cases[] = {
        {missing, "Error 2 opening LPT2 (" + missing + "): No such file or directory"},
        {"/dev/full", "Error 28 writing to LPT2 (/dev/full): No space left on device"},
        {"|echo 'lp: The printer or class does not exist.' >&2; exit 1",
         "The print command of LPT2 (|echo 'lp: The printer or class does not exist.' >&2; exit 1) failed "
         "with exit status 1: lp: The printer or class does not exist."},
        {"|kiv-no-such-print-command",
         "The print command of LPT2 (|kiv-no-such-print-command) failed with exit "
         "status 127: /bin/sh: 1: kiv-no-such-print-command: not found"},
        {"|kill -TERM $$", "The print command of LPT2 (|kill -TERM $$) was ended by signal 15"},
        {"|  ", "LPT2 names no print command after \"|\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Print(c.destination, "text\r\n"), c.message) << c.destination;
}

TEST_F(PortStreamTest, ACommandThatStopsReadingEndsThePrintWithoutEndingTheProgram)
{
    // The rest of the text meets a closed pipe: the editor must survive that and go by the exit status.
    EXPECT_EQ(Print("|head -c 10 > /dev/null", big), "");
    // The same early end of reading, but now the shell exits with 4, and that alone makes the
    // print a failure.
    EXPECT_EQ(Print("|head -c 10 > /dev/null; exit 4", big),
              "The print command of LPT2 (|head -c 10 > /dev/null; exit 4) failed with exit status 4");
}

TEST_F(PortStreamTest, ACommandThatHangsIsStoppedWithItsChildren)
{
    const auto start = std::chrono::steady_clock::now();
    // The two prints hang at different points. Here sleep reads nothing, the pipe fills up and
    // Write is stuck. In the next one cat takes the single byte, so the wait comes while closing.
    EXPECT_EQ(Print("|sleep 20", big, 300ms),
              "The print command of LPT2 (|sleep 20) took no text for 300 ms and was stopped");
    EXPECT_EQ(Print("|cat > /dev/null; sleep 20", "x", 300ms),
              "The print command of LPT2 (|cat > /dev/null; sleep 20) did not finish within 300 ms and was "
              "stopped");
    // Each command would sleep for 20 seconds, so ending within 10 shows that neither was waited
    // out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST_F(PortStreamTest, TheCommandSeesNoneOfTheProgramsOpenFiles)
{
    // A descriptor made by dup2 stays open across exec, so the command would inherit 57 unless the
    // port sees to it.
    const int leaked = dup2(open("/dev/null", O_RDONLY), 57); // not close-on-exec
    ASSERT_EQ(leaked, 57);
    EXPECT_EQ(Print("|cat > /dev/null; ls /proc/self/fd > '" + Path("fds") + "'", "x"), "");
    close(leaked);
    const std::string fds = Read(Path("fds"));
    // ls writes one name per line into a file, so the three standard streams appear as these
    // lines.
    EXPECT_NE(fds.find("0\n1\n2\n"), std::string::npos) << fds;
    EXPECT_EQ(fds.find("57"), std::string::npos) << fds;
}

} // namespace
