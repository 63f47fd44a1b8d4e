// The remote commands carried out by a real main window, sent through a real pipe.
#include "FakePrompter.h"
#include "QtPrint.h"
#include "TempDir.h"
#include "app/Editor.h"
#include "app/MenuTable.h"
#include "document/Document.h"
#include "edit/MleWindow.h"
#include "layout/QtFonts.h"
#include "remote/PipeClient.h"
#include "remote/PipeServer.h"
#include "remote/RemoteControl.h"
#include "ui/ColorTable.h"
#include "ui/Prompter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace
{

using Connection = kiv::PipeClient::Connection;
using Reply = kiv::PipeClient::Reply;

// Runs the event loop until done() holds or the time is up.
bool WaitFor(const std::function<bool()> &done, int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// The process's standard output, which the editor's diagnostics go to, kept in a file the test
// can read.
class CapturedStdout
{
  public:
    explicit CapturedStdout(const QString &path) : path_(path)
    {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int fd = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDOUT_FILENO);
        close(fd);
    }
    ~CapturedStdout()
    {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    QByteArray Text() const
    {
        std::fflush(stdout);
        QFile f(path_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

  private:
    QString path_;
    int saved_ = -1;
};

class RemoteControlTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The switch back at the end of an edit must not reach a desktop the tests happen to run on.
        qunsetenv("DISPLAY");
        output = std::make_unique<CapturedStdout>(dir.Path("stdout.txt"));
        editor = new Editor(dir.Path("KIV.INI"));
        editor->resize(800, 600);
        editor->Remote().SetPipeDirectory(PipeDirectory());
        editor->StartPipe();
        ASSERT_TRUE(editor->Remote().Serving());
        ASSERT_TRUE(kiv::RemoteMode());
        ASSERT_EQ(client.Connect(), Connection::Connected) << client.ErrorText();
    }
    void TearDown() override
    {
        client.Close();
        delete editor;
        const QByteArray text = output->Text();
        output.reset();
        if (HasFailure())
            std::fprintf(stderr, "editor output:\n%s\n", text.constData());
    }

    std::string PipeDirectory() const { return QFile::encodeName(dir.Path("run")).toStdString(); }
    // A file name as a client sends it: absolute, with its leading "/" doubled.
    static std::string Message(const QString &path) { return "/" + QFile::encodeName(path).toStdString(); }

    // Sends the messages and waits until the editor has carried them all out: it carries commands
    // out in order, so the echo of an ignored marker after them says they are done.
    void Send(const std::vector<std::string> &messages)
    {
        for (const std::string &m : messages)
            ASSERT_EQ(client.Send(m), 0) << m;
        const std::string marker = "/Qmarker" + std::to_string(++markers);
        ASSERT_EQ(client.Send(marker), 0);
        const QByteArray echo = QByteArray("Command: '") + marker.c_str() + "'\n";
        ASSERT_TRUE(WaitFor([&] { return output->Text().contains(echo); })) << "no echo of " << marker;
    }
    // Carries out a menu command and what it posts.
    void Command(int number)
    {
        editor->MenuCommand(number);
        QCoreApplication::processEvents();
    }
    Document *OpenThroughPipe(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.Write(name, bytes);
        Send({Message(path)});
        return editor->Documents().isEmpty() ? nullptr : editor->Documents().back();
    }

    TempDir dir;
    FakePrompter prompter;
    std::unique_ptr<CapturedStdout> output;
    Editor *editor = nullptr;
    kiv::PipeClient client{PipeDirectory()};
    int markers = 0;
};

TEST_F(RemoteControlTest, FileNamesOpenReadOnlyBetweenRAndM)
{
    const QString one = dir.Write("one.txt", "first\r\n");
    const QString two = dir.Write("two.txt", "second\r\n");
    Send({"/R", Message(one), "/M", Message(two)});
    const QList<Document *> docs = editor->Documents();
    ASSERT_EQ(docs.size(), 2);
    EXPECT_TRUE(docs[0]->Mle()->GetReadOnly());
    EXPECT_EQ(docs[0]->Mle()->AllText(), "first\n");
    EXPECT_FALSE(docs[1]->Mle()->GetReadOnly());
    EXPECT_EQ(docs[1]->Mle()->AllText(), "second\n");
    EXPECT_FALSE(editor->Remote().OpenReadOnly());
    EXPECT_TRUE(prompter.asked.isEmpty());
    EXPECT_TRUE(output->Text().contains("Command: '" + QByteArray::fromStdString(Message(one)) + "'\n"));
}

// A name that is not UTF-8 comes through the pipe byte for byte: the document saves to that file.
TEST_F(RemoteControlTest, ANameThatIsNotUtf8IsOpenedAndSavedByItsBytes)
{
    const std::string path = QFile::encodeName(dir.Path("")).toStdString() + "/lettre-\xE9t\xE9.txt";
    {
        std::FILE *f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("bonjour\n", f);
        std::fclose(f);
    }
    Send({"/" + path});
    ASSERT_EQ(editor->Documents().size(), 1);
    Document *doc = editor->Documents().front();
    EXPECT_EQ(doc->Mle()->AllText(), "bonjour\n");
    doc->Mle()->SetCursorPosition(0);
    doc->Mle()->AddString("Re: ");
    Command(105);
    std::FILE *f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buffer[64] = {};
    const size_t got = std::fread(buffer, 1, sizeof buffer, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buffer, got), "Re: bonjour\n");
    EXPECT_TRUE(prompter.asked.isEmpty());
}

// Names are taken whole: only leading control characters are skipped.
TEST_F(RemoteControlTest, FileNamesThatCannotBeOpenedShowTheErrorAndLeaveNoDocument)
{
    const QString file = dir.Write("msg.txt", "text\r\n");
    QDir(dir.Path("")).mkdir("folder");
    struct Case {
        const char *what;
        std::string message;
        QString reported; // the name in the error box; empty when the file opens
    };
    const Case cases[] = {
        {"leading CR LF skipped", "\r\n" + Message(file), {}},
        // The doubled "/" of the message is not part of the name shown.
        {"missing file", Message(dir.Path("missing.txt")), " " + dir.Path("missing.txt")},
        {"missing directory", Message(dir.Path("nowhere/msg.txt")), " " + dir.Path("nowhere/msg.txt")},
        {"a directory", Message(dir.Path("folder")), " " + dir.Path("folder")},
        {"trailing CR LF kept", Message(file) + "\r\n", " " + file + "\r\n"},
        {"leading space kept", " " + QFile::encodeName(file).toStdString(), " " + file},
        {"newline inside", Message(dir.Path("ms\ng.txt")), " " + dir.Path("ms\ng.txt")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompter.asked.clear();
        Send({c.message});
        const QList<Document *> docs = editor->Documents();
        if (c.reported.isEmpty()) {
            EXPECT_TRUE(prompter.asked.isEmpty());
            ASSERT_EQ(docs.size(), 1);
            EXPECT_EQ(docs[0]->Mle()->AllText(), "text\n");
            delete docs[0];
            continue;
        }
        EXPECT_TRUE(docs.isEmpty());
        ASSERT_EQ(prompter.asked.size(), 1);
        EXPECT_EQ(prompter.asked[0].title, "Error");
        EXPECT_TRUE(prompter.asked[0].text.contains(c.reported)) << prompter.asked[0].text.toStdString();
        EXPECT_FALSE(prompter.asked[0].text.contains("//")) << prompter.asked[0].text.toStdString();
    }
}

TEST_F(RemoteControlTest, CallerIdsWithAndWithoutAComma)
{
    struct Case {
        std::string message;
        uint32_t caller;
        uint32_t alternate;
        const char *printed;
    };
    const Case cases[] = {
        {"/:1234", 1234, 0, "PID = 1234 (0)"},
        {"/:1234,56", 1234, 56, "PID = 1234 (56)"},
        {"/:99", 99, 56, "PID = 99 (56)"}, // without a comma the alternate stays
        {"/: 77,x", 77, 0, "PID = 77 (0)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        Send({c.message});
        EXPECT_EQ(editor->Remote().CallerId(), c.caller);
        EXPECT_EQ(editor->Remote().AlternateId(), c.alternate);
        EXPECT_TRUE(output->Text().contains(c.printed));
    }
}

TEST_F(RemoteControlTest, UnknownSwitchesAndEmptyCommandsOnlyEcho)
{
    OpenThroughPipe("msg.txt", "text\r\n");
    editor->show();
    Send({"/x", "/Q", "/", "\r\n", "/r", "/i name=x", "/h50"});
    EXPECT_EQ(editor->Documents().size(), 1);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->Remote().OpenReadOnly());
    EXPECT_TRUE(editor->Documents()[0]->Fields().isEmpty());
    EXPECT_FALSE(editor->QuitPosted());
    const QByteArray text = output->Text();
    EXPECT_TRUE(text.contains("Command: '/x'\nCommand: '/Q'\nCommand: '/'\nCommand: '\r\n'\n"));
}

TEST_F(RemoteControlTest, ShowGivesTheTopDocumentTheFocusAndHideHides)
{
    ASSERT_FALSE(editor->isVisible());
    Send({"/+"}); // no document: only shows
    EXPECT_TRUE(editor->isVisible());
    Send({"/-"});
    EXPECT_FALSE(editor->isVisible());
    Document *doc = OpenThroughPipe("msg.txt", "text\r\n");
    ASSERT_NE(doc, nullptr);
    Send({"/+"});
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->TopDocument(), doc);
    EXPECT_EQ(editor->focusWidget(), doc->Mle());
}

TEST_F(RemoteControlTest, ColorsAndFontAreDefaultsForLaterDocumentsOnly)
{
    Document *before = OpenThroughPipe("before.txt", "x\r\n");
    const QFont fontBefore = before->Mle()->font();
    Send({"/C1", "/F9"});
    EXPECT_EQ(editor->TextColor(), kiv::ColorTable[1]);
    EXPECT_EQ(editor->BackgroundColor(), kiv::ColorTable[0]);
    EXPECT_EQ(editor->DocumentFont(), FontForStandard(kiv::StandardFontFor(9)));
    EXPECT_EQ(before->Mle()->font(), fontBefore);
    Send({"/CZZ"});
    EXPECT_EQ(editor->TextColor(), kiv::ColorTable[0]);
    EXPECT_EQ(editor->BackgroundColor(), kiv::ColorTable[0]);
    Send({"/C9a"});
    EXPECT_EQ(editor->TextColor(), kiv::ColorTable[9]);
    EXPECT_EQ(editor->BackgroundColor(), kiv::ColorTable[10]);
    EXPECT_FALSE(QFile::exists(dir.Path("KIV.INI")) && dir.Read("KIV.INI").contains("FCOLOR=-1"));
}

TEST_F(RemoteControlTest, FieldsGoToTheTopDocumentAndTheInsertMenu)
{
    Send({"/IName=Nobody"}); // no document: nothing happens
    Document *first = OpenThroughPipe("one.txt", "1\r\n");
    Document *second = OpenThroughPipe("two.txt", "2\r\n");
    ASSERT_FALSE(editor->isVisible()); // a hidden editor still knows its top document
    ASSERT_EQ(editor->Desktop()->currentSubWindow(), second);
    Send({"/IName=Bob Smith", "/ISubject=Re: lunch"});
    EXPECT_EQ(second->Fields(), QStringList({"Name=Bob Smith", "Subject=Re: lunch"}));
    EXPECT_TRUE(first->Fields().isEmpty());
    Send({"/+"});
    editor->MenuAction(400);
    ASSERT_NE(editor->Action(kiv::FirstFieldCommand), nullptr);
    EXPECT_TRUE(editor->Action(kiv::FirstFieldCommand)->text().startsWith("Name"));
}

// After /H or /V has tiled, the top document may be resized to a share of the desktop, keeping
// its lower left corner; the tile mode the user chose stays.
TEST_F(RemoteControlTest, TileCommandsResizeTheTopDocumentWithinTwentyToEightyPercent)
{
    editor->show();
    Document *first = OpenThroughPipe("one.txt", "1\r\n");
    ASSERT_NE(first, nullptr);
    QApplication::processEvents();
    const int mode = editor->TileMode();
    const QSize area = editor->Desktop()->viewport()->size();
    auto tiled = [&](int tileMode) {
        editor->SetTileMode(tileMode);
        editor->TileDocuments();
        editor->SetTileMode(mode);
        return editor->TopDocument()->geometry();
    };
    struct Case {
        const char *message;
        int documents;
        int tileMode;
        bool resized;
    };
    const Case cases[] = {
        {"/H50", 1, 0, false}, // /H needs two documents
        {"/V50", 1, 1, true},  {"/H", 2, 0, false},    {"/H10", 2, 0, false}, {"/H90", 2, 0, false},
        {"/H20", 2, 0, true},  {"/H80", 2, 0, true},   {"/V81", 2, 1, false}, {"/V19", 2, 1, false},
        {"/V", 2, 1, false},   {"/Vabc", 2, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        if (c.documents == 2 && editor->Documents().size() < 2)
            OpenThroughPipe("two.txt", "2\r\n");
        Document *top = editor->TopDocument();
        ASSERT_NE(top, nullptr);
        const QRect before = tiled(c.tileMode);
        Send({c.message});
        const QRect after = top->geometry();
        EXPECT_EQ(editor->TileMode(), mode);
        if (!c.resized) {
            EXPECT_EQ(after, before);
            continue;
        }
        const int percent = kiv::ReadDecimal(c.message + 2);
        const bool vertical = c.message[1] == 'V';
        EXPECT_EQ(after.left(), before.left());
        EXPECT_EQ(after.bottom(), before.bottom());
        EXPECT_EQ(after.width(), vertical ? area.width() * percent / 100 : before.width());
        EXPECT_EQ(after.height(), vertical ? before.height() : area.height() * percent / 100);
        top->setGeometry(before);
    }
}

TEST_F(RemoteControlTest, NoDocumentTileCommandsDoNothing)
{
    Send({"/H50", "/V50", "/T"});
    EXPECT_TRUE(editor->Documents().isEmpty());
    EXPECT_TRUE(prompter.asked.isEmpty());
}

class RemoteEndTest : public RemoteControlTest, public ::testing::WithParamInterface<int>
{
};

// Save all & exit (107), and Exit (113), which remote mode turns into it.
TEST_P(RemoteEndTest, SavesClosesAndRepliesToTheCaller)
{
    editor->show();
    Document *doc = OpenThroughPipe("msg.txt", "Hello\r\n");
    ASSERT_NE(doc, nullptr);
    doc->Mle()->AddString("Hi ");
    Send({"/:4321,99", "/+"});
    Command(GetParam());
    EXPECT_EQ(client.WaitForReply(10000), Reply::Ok) << client.ErrorText();
    EXPECT_EQ(dir.Read("msg.txt"), "Hi Hello\r\n");
    EXPECT_TRUE(editor->Documents().isEmpty());
    EXPECT_EQ(editor->Remote().CallerId(), 0u);
    EXPECT_EQ(editor->Remote().AlternateId(), 0u);
    EXPECT_TRUE(output->Text().contains("pid = 4321 (99)"));
    EXPECT_TRUE(editor->isVisible()); // it was not started hidden
    EXPECT_FALSE(editor->QuitPosted());
    EXPECT_TRUE(prompter.asked.isEmpty());

    // The next edit needs a new /:, and the editor serves it.
    OpenThroughPipe("next.txt", "Next\r\n");
    Command(GetParam());
    WaitFor([&] { return editor->Documents().isEmpty(); });
    EXPECT_EQ(client.WaitForReply(300), Reply::TimedOut);
}

INSTANTIATE_TEST_SUITE_P(SaveAllAndExitAndExit, RemoteEndTest, ::testing::Values(107, 113));

TEST_F(RemoteControlTest, WithoutACallerTheEditIsSavedButNobodyIsAnswered)
{
    Document *doc = OpenThroughPipe("msg.txt", "Hello\r\n");
    ASSERT_NE(doc, nullptr);
    doc->Mle()->AddString("Hi ");
    Command(107);
    EXPECT_EQ(dir.Read("msg.txt"), "Hi Hello\r\n");
    EXPECT_TRUE(editor->Documents().isEmpty());
    EXPECT_EQ(client.WaitForReply(300), Reply::TimedOut);
    EXPECT_FALSE(output->Text().contains("pid ="));
    EXPECT_FALSE(editor->QuitPosted());
}

TEST_F(RemoteControlTest, AFailedSaveKeepsTheDocumentAndTheCallerUntilASaveSucceeds)
{
    QDir(dir.Path("")).mkdir("mail");
    Document *doc = OpenThroughPipe("mail/msg.txt", "Hello\r\n");
    ASSERT_NE(doc, nullptr);
    doc->Mle()->AddString("Hi ");
    Send({"/:4321"});
    editor->show();
    QDir(dir.Path("mail")).removeRecursively();

    Command(107);
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].title, "Error");
    EXPECT_EQ(editor->Documents().size(), 1);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Remote().CallerId(), 4321u);
    EXPECT_FALSE(output->Text().contains("pid ="));
    EXPECT_EQ(client.WaitForReply(300), Reply::TimedOut);

    QDir(dir.Path("")).mkdir("mail");
    Command(107);
    EXPECT_EQ(client.WaitForReply(10000), Reply::Ok);
    EXPECT_EQ(dir.Read("mail/msg.txt"), "Hi Hello\r\n");
    EXPECT_EQ(editor->Remote().CallerId(), 0u);
}

TEST_F(RemoteControlTest, AReplyThatCannotBeWrittenIsReported)
{
    Send({"/:4321"});
    client.Close();
    Command(107);
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].title, "ERROR");
    EXPECT_TRUE(prompter.asked[0].text.startsWith("Pipe write \"OK\" failed (erc="))
        << prompter.asked[0].text.toStdString();
    EXPECT_EQ(editor->Remote().CallerId(), 0u);
}

// A message box runs an event loop of its own; commands that arrive meanwhile wait for it.
class EventLoopPrompter final : public Prompter
{
  public:
    explicit EventLoopPrompter(std::function<void()> whileAsked) : whileAsked_(std::move(whileAsked)) {}
    // Replaces the wait of the box by one's own.
    void SetOnAsk(std::function<void()> onAsk) { onAsk_ = std::move(onAsk); }
    Answer Ask(QWidget *, const QString &, const QString &, Buttons, Icon) override
    {
        if (onAsk_) {
            onAsk_();
            return Answer::Ok;
        }
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        whileAsked_();
        return Answer::Ok;
    }
    QStringList OpenFiles(QWidget *, const QString &, bool) override { return {}; }
    QString SaveAsFile(QWidget *, const QString &, const QString &, bool) override { return {}; }
    void Alarm() override {}
    int FileExists(QWidget *, int &) override { return 2; }

  private:
    std::function<void()> whileAsked_;
    std::function<void()> onAsk_;
};

TEST_F(RemoteControlTest, CommandsWaitWhileAnEarlierOneShowsAMessage)
{
    uint32_t callerDuringBox = 1;
    bool openedDuringBox = true;
    EventLoopPrompter boxes([&] {
        callerDuringBox = editor->Remote().CallerId();
        const QList<Document *> docs = editor->Documents();
        openedDuringBox = std::any_of(docs.begin(), docs.end(),
                                      [](Document *d) { return d->FileName().endsWith("msg.txt"); });
    });
    Prompter::Install(&boxes);
    const QString file = dir.Write("msg.txt", "text\r\n");
    Send({Message(dir.Path("missing.txt")), "/:7", Message(file)});
    Prompter::Install(&prompter);
    EXPECT_EQ(callerDuringBox, 0u);
    EXPECT_FALSE(openedDuringBox);
    EXPECT_EQ(editor->Remote().CallerId(), 7u);
    EXPECT_EQ(editor->Documents().size(), 1);
}

// A client that floods the pipe while a message box holds the main window: the editor takes no
// more than it can carry out, so the client's sends stop (its socket fills) instead of the
// editor's memory growing; once the box is answered everything sent is carried out, in order.
TEST_F(RemoteControlTest, CommandsSentWhileABoxIsOpenWaitInTheClientsSocket)
{
    constexpr int limit = 20000; // far more than any socket buffer holds
    client.Close();
    const std::string socketPath = PipeDirectory() + "/KIVcom.pip";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    // The server listens again once it has seen the fixture's client go.
    ASSERT_TRUE(
        WaitFor([&] { return ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0; }));

    int sent = 0;
    EventLoopPrompter box([] {});
    std::thread flood;
    box.SetOnAsk([&] {
        flood = std::thread([&] {
            for (; sent < limit; ++sent) {
                const std::string message = "/Qflood" + std::to_string(sent);
                if (send(fd, message.data(), message.size(), MSG_DONTWAIT) >= 0)
                    continue;
                // Full for the moment, or full for good: a reader that keeps up frees room at once.
                pollfd writable{fd, POLLOUT, 0};
                if (errno != EAGAIN || poll(&writable, 1, 500) <= 0)
                    break;
                --sent;
            }
        });
        WaitFor([&] { return false; }, 1500); // the box stays open meanwhile
        flood.join();
    });
    Prompter::Install(&box);
    const std::string missing = Message(dir.Path("missing.txt"));
    ASSERT_EQ(send(fd, missing.data(), missing.size(), 0), static_cast<ssize_t>(missing.size()));
    // Set by the time the box has been answered.
    auto echo = [&](int n) { return "Command: '/Qflood" + QByteArray::number(n) + "'\n"; };
    ASSERT_TRUE(WaitFor([&] { return sent > 0 && output->Text().contains(echo(sent - 1)); }, 60000)) << sent;
    Prompter::Install(&prompter);
    close(fd);
    EXPECT_LT(sent, limit) << "the editor took everything sent while the box was open";
    const QByteArray text = output->Text();
    EXPECT_LT(text.indexOf(echo(0)), text.indexOf(echo(sent - 1)));
}

TEST_F(RemoteControlTest, QuitEndsTheLoopWithoutQuestions)
{
    Document *doc = OpenThroughPipe("msg.txt", "Hello\r\n");
    ASSERT_NE(doc, nullptr);
    doc->Mle()->AddString("unsaved ");
    Send({"/X"});
    EXPECT_TRUE(editor->QuitPosted());
    EXPECT_TRUE(prompter.asked.isEmpty());
    EXPECT_EQ(dir.Read("msg.txt"), "Hello\r\n");
}

// A second editor finds the pipe served: it goes on without one, in remote mode, so that Exit
// saves and closes instead of ending it.
TEST_F(RemoteControlTest, ASecondEditorRunsWithoutAPipeInRemoteMode)
{
    Editor second(dir.Path("KIV2.INI"));
    second.Remote().SetPipeDirectory(PipeDirectory());
    second.StartPipe();
    EXPECT_FALSE(second.Remote().Serving());
    EXPECT_TRUE(editor->Remote().Serving());
    Document *doc = second.OpenDocument(dir.Write("msg.txt", "Hello\r\n"), false);
    ASSERT_NE(doc, nullptr);
    doc->Mle()->AddString("Hi ");
    second.MenuCommand(113);
    QCoreApplication::processEvents();
    WaitFor([&] { return second.Documents().isEmpty(); });
    EXPECT_TRUE(second.Documents().isEmpty());
    EXPECT_EQ(dir.Read("msg.txt"), "Hi Hello\r\n");
    EXPECT_FALSE(second.QuitPosted());
}

} // namespace
