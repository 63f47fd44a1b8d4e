#include "EditorFixture.h"
#include "platform/QtFileName.h"

#include <QFile>
#include <QTest>
#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace
{

constexpr int kOpen = 102;
constexpr int kSave = 105;
constexpr int kFirstRecent = 109;
constexpr int kReadFromFile = 212;

std::string Bytes(const QString &name)
{
    return kiv::FileNameFromQString(name);
}

QString Name(const std::string &bytes)
{
    return kiv::FileNameToQString(bytes);
}

std::string ReadBytes(const std::string &path)
{
    std::string text(64, '\0');
    const int fd = ::open(path.c_str(), O_RDONLY);
    const ssize_t n = fd < 0 ? -1 : ::read(fd, text.data(), text.size());
    if (fd >= 0)
        ::close(fd);
    return n < 0 ? "<missing>" : text.substr(0, static_cast<size_t>(n));
}

class OpenSaveTest : public EditorFixture
{
  protected:
    // A FIFO nobody writes to. Should the editor wait on it after all, a writer opens and closes
    // it after a while, so that a fault ends in a failed check rather than a hung test.
    QString MakeFifo(const QString &name)
    {
        const QString path = dir.Path(name);
        EXPECT_EQ(::mkfifo(Bytes(path).c_str(), 0600), 0);
        fifos.push_back(Bytes(path));
        return path;
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        stop = true;
        if (rescuer.joinable())
            rescuer.join();
    }
    void SetUp() override
    {
        EditorFixture::SetUp();
        rescuer = std::thread([this] {
            for (int i = 0; i < 100 && !stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            for (const auto &f : fifos)
                if (const int fd = ::open(f.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
                    ::close(fd);
        });
    }
    QStringList Messages() const
    {
        QStringList texts;
        for (const auto &a : prompter.asked)
            texts << a.text;
        return texts;
    }

    std::vector<std::string> fifos;
    std::atomic<bool> stop = false;
    std::thread rescuer;
};

// A FIFO, a device or a socket in Open or Read from file is refused with a message naming it.
TEST_F(OpenSaveTest, PipesDevicesAndSocketsAreRefusedByName)
{
    const QString fifo = MakeFifo("fifo");
    const QString socketPath = dir.Path("socket");
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, Bytes(socketPath).c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);

    for (const QString &path : {fifo, QStringLiteral("/dev/zero"), socketPath}) {
        prompter.asked.clear();
        prompter.openFiles = {path};
        editor->Action(kOpen)->trigger();
        EXPECT_EQ(editor->TopDocument(), nullptr) << path.toStdString();
        EXPECT_EQ(Messages(),
                  QStringList{path + " is not a file (a pipe, a device or a socket) - cannot open."});
    }

    Document *doc = Open("letter.txt", "text\n");
    prompter.asked.clear();
    prompter.openFiles = {fifo};
    editor->Action(kReadFromFile)->trigger();
    EXPECT_EQ(Messages(), QStringList{fifo + " is not a file (a pipe, a device or a socket) - cannot open."});
    EXPECT_EQ(doc->Mle()->AllText(), "text\n");
    ::close(s);
}

TEST_F(OpenSaveTest, AFileTooLargeForTheMemoryGivesAMessageAndTheOtherDocumentsStay)
{
    Document *kept = Open("kept.txt", "my letter\n");
    kept->Mle()->AddString("unsaved ");
    const QString huge = dir.Write("huge.txt", "x");
    std::filesystem::resize_file(Bytes(huge), 1ull << 40);
    prompter.openFiles = {huge};
    editor->Action(kOpen)->trigger();
    EXPECT_EQ(Messages(), QStringList{"File " + huge + " is too large for the memory - cannot open."});
    EXPECT_EQ(editor->TopDocument(), kept);
    EXPECT_EQ(kept->Mle()->AllText(), "unsaved my letter\n");
}

// A symbolic link planted in place of the opened file is never written through.
TEST_F(OpenSaveTest, APlantedLinkIsNotWrittenThroughAndTheUserIsAsked)
{
    Document *doc = Open("reply.txt", "draft\n");
    const QString other = dir.Write("secret.txt", "not the user's\n");
    QFile::remove(dir.Path("reply.txt"));
    ASSERT_TRUE(QFile::link(other, dir.Path("reply.txt")));
    doc->Mle()->AddString("final ");

    prompter.answers = {Prompter::Answer::No};
    editor->Action(kSave)->trigger();
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_TRUE(
        prompter.asked[0].text.startsWith(dir.Path("reply.txt") + " is no longer the file that was opened"));
    EXPECT_EQ(dir.Read("secret.txt"), "not the user's\n");
    EXPECT_TRUE(doc->Mle()->GetModified());

    prompter.answers = {Prompter::Answer::Yes};
    editor->Action(kSave)->trigger();
    EXPECT_EQ(dir.Read("secret.txt"), "not the user's\n");
    EXPECT_FALSE(QFileInfo(dir.Path("reply.txt")).isSymLink());
    EXPECT_EQ(dir.Read("reply.txt"), "final draft\n");

    // Saved once, the file is the document's again: the next save asks nothing.
    prompter.asked.clear();
    editor->Action(kSave)->trigger();
    EXPECT_TRUE(prompter.asked.isEmpty());
}

TEST_F(OpenSaveTest, AFileReplacedOnDiskIsOverwrittenOnlyWhenTheUserSaysSo)
{
    Document *doc = Open("notes.txt", "mine\n");
    doc->Mle()->AddString("all ");
    dir.Write("new.txt", "someone else's\n");
    ASSERT_EQ(::rename(Bytes(dir.Path("new.txt")).c_str(), Bytes(dir.Path("notes.txt")).c_str()), 0);
    prompter.answers = {Prompter::Answer::Cancel};
    editor->Action(kSave)->trigger();
    EXPECT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(dir.Read("notes.txt"), "someone else's\n");
    EXPECT_TRUE(doc->Mle()->GetModified());

    // A file that was only deleted is simply written again.
    QFile::remove(dir.Path("notes.txt"));
    prompter.asked.clear();
    editor->Action(kSave)->trigger();
    EXPECT_TRUE(prompter.asked.isEmpty());
    EXPECT_EQ(dir.Read("notes.txt"), "all mine\n");
}

// Root may write a read-only file: Save asks first, No being the default answer.
TEST_F(OpenSaveTest, SavingOverAReadOnlyFileThatCouldBeWrittenAsksFirst)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may write a file that is read-only (others get \"Error 13 saving\")";
    Document *doc = Open("locked.txt", "kept\n");
    ::chmod(Bytes(dir.Path("locked.txt")).c_str(), 0444);
    doc->Mle()->AddString("changed ");
    prompter.answers = {Prompter::Answer::No};
    editor->Action(kSave)->trigger();
    ASSERT_EQ(Messages(),
              QStringList{dir.Path("locked.txt") + " is read-only. Do you want to save over it anyway?"});
    EXPECT_EQ(dir.Read("locked.txt"), "kept\n");
    EXPECT_TRUE(doc->Mle()->GetModified());

    prompter.answers = {Prompter::Answer::Yes};
    editor->Action(kSave)->trigger();
    EXPECT_EQ(dir.Read("locked.txt"), "changed kept\n");
    EXPECT_FALSE(doc->Mle()->GetModified());
}

// A file whose lines end in CR LF and LF comes back byte for byte after an edit that was taken
// back, and an added line takes the line end most lines have.
TEST_F(OpenSaveTest, MixedLineEndsAreKeptLineByLine)
{
    const QByteArray bytes = "Dear list,\r\nquoted line\n> more\n\r\nRegards\r\n";
    Document *doc = Open("mixed.txt", bytes);
    MleWindow *mle = doc->Mle();
    mle->setFocus();
    mle->SetCursorPosition(3);
    QTest::keyClick(mle, Qt::Key_X);
    QTest::keyClick(mle, Qt::Key_Backspace);
    ASSERT_TRUE(mle->GetModified());
    editor->Action(kSave)->trigger();
    EXPECT_EQ(dir.Read("mixed.txt"), bytes);

    mle->SetCursorPosition(mle->CharFromLine(2));
    QTest::keyClicks(mle, "new line");
    QTest::keyClick(mle, Qt::Key_Return);
    editor->Action(kSave)->trigger();
    EXPECT_EQ(dir.Read("mixed.txt"), "Dear list,\r\nquoted line\nnew line\r\n> more\n\r\nRegards\r\n");
}

// A file name that is not UTF-8 opens, saves and enters the recent files with its bytes.
TEST_F(OpenSaveTest, ANameThatIsNotUtf8KeepsItsBytes)
{
    const std::string bytes = Bytes(dir.Path("")) + "/caf\xE9.txt";
    {
        const int fd = ::open(bytes.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "old\n", 4), 4);
        ::close(fd);
    }
    prompter.openFiles = {Name(bytes)};
    editor->Action(kOpen)->trigger();
    Document *doc = editor->TopDocument();
    ASSERT_NE(doc, nullptr);
    doc->Mle()->AddString("new ");
    editor->Action(kSave)->trigger();
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.asked.value(0).text.toStdString();
    EXPECT_EQ(ReadBytes(bytes), "new old\n");

    // After a restart the recent file entry still leads to the same file.
    Restart();
    editor->Action(kFirstRecent)->trigger();
    ASSERT_NE(editor->TopDocument(), nullptr);
    EXPECT_EQ(Bytes(editor->TopDocument()->FileName()), bytes);
    EXPECT_EQ(editor->TopDocument()->Mle()->AllText(), "new old\n");
}

} // namespace

// A save goes to the disk a few characters at a time here, so that piece boundaries fall where an
// encoding could go wrong; the bytes must be those the whole text gives at once.
struct PieceCase {
    const char *name;
    QByteArray opened;
    QString appended; // typed at the end before saving
    int pieceChars;
    QByteArray saved;
};

class OpenSavePiecesTest : public EditorFixture, public testing::WithParamInterface<PieceCase>
{
  protected:
    void TearDown() override
    {
        Document::SetSavePieceChars(Document::kSavePieceChars);
        EditorFixture::TearDown();
    }
};

TEST_P(OpenSavePiecesTest, SavesTheSameBytesAsTheWholeText)
{
    const PieceCase &c = GetParam();
    Document::SetSavePieceChars(c.pieceChars);
    Document *doc = Open("piece.txt", c.opened);
    MleWindow *mle = doc->Mle();
    mle->SetCursorPosition(mle->GetNumChars());
    mle->AddString(c.appended);
    editor->Action(kSave)->trigger();
    EXPECT_TRUE(prompter.asked.isEmpty());
    EXPECT_EQ(dir.Read("piece.txt"), c.saved);
    EXPECT_FALSE(mle->GetModified());
    // Saved again, the file keeps what the first save found in it (its encoding, its line ends).
    editor->Action(kSave)->trigger();
    EXPECT_EQ(dir.Read("piece.txt"), c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenSavePiecesTest,
    testing::Values(
        PieceCase{"Lf", "one\ntwo\nthree\n", "", 4, "one\ntwo\nthree\n"},
        PieceCase{"CrLfAcrossPieces", "one\r\ntwo\r\nthree\r\n", "four", 4, "one\r\ntwo\r\nthree\r\nfour"},
        PieceCase{"ExactMultipleOfThePiece", "abc\ndef\n", "", 4, "abc\ndef\n"},
        PieceCase{"Empty", "", "", 4, ""},
        PieceCase{"ByteOrderMark", "\xEF\xBB\xBFhello\nw\xC3\xB6rld\n", "!", 3,
                  "\xEF\xBB\xBFhello\nw\xC3\xB6rld\n!"},
        PieceCase{"Latin1Kept", "caf\xE9 au lait\r\n", QString(QChar(0xFF)), 3, "caf\xE9 au lait\r\n\xFF"},
        PieceCase{"Latin1TurnsUtf8Late", "caf\xE9 au lait\nna\xEFve\n", QString::fromUtf8("\xE2\x82\xAC"), 4,
                  "caf\xC3\xA9 au lait\nna\xC3\xAFve\n\xE2\x82\xAC"},
        PieceCase{"Latin1TurnsUtf8ByASurrogatePair", "\xE9t\xE9\r\n", QString::fromUtf8("\xF0\x9F\x98\x80"), 2,
                  "\xC3\xA9t\xC3\xA9\r\n\xF0\x9F\x98\x80"},
        PieceCase{"SurrogatePairAcrossPieces", "a\xF0\x9F\x98\x80" "b\n\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "", 2,
                  "a\xF0\x9F\x98\x80" "b\n\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
        PieceCase{"HeldCharacters", "one\rtwo\xE2\x80\xA9three\x01\nfour\n", "", 3,
                  "one\rtwo\xE2\x80\xA9three\x01\nfour\n"},
        PieceCase{"HeldCrInACrLfFile", "one\rtwo\r\nthree\r\n", "", 3, "one\rtwo\r\nthree\r\n"},
        PieceCase{"MixedLineEnds", "Dear\r\nlist\nx\r\n", "", 3, "Dear\r\nlist\nx\r\n"}),
    [](const testing::TestParamInfo<PieceCase> &info) { return std::string(info.param.name); });
