#include "EditorFixture.h"

#include <QClipboard>
#include <QMimeData>
#include <QTest>

namespace
{

constexpr int kNew = 101;
constexpr int kClose = 103;
constexpr int kSave = 105;
constexpr int kSaveAs = 106;
constexpr int kCopy = 203;
constexpr int kPaste = 205;

struct RoundTripCase {
    const char *name;
    QByteArray bytes;
};

class RoundTripTest : public EditorFixture, public ::testing::WithParamInterface<RoundTripCase>
{
};

// A file opened and saved unchanged with the Save command comes back byte for byte.
TEST_P(RoundTripTest, SavedUnchangedFileKeepsEveryByte)
{
    const QByteArray &bytes = GetParam().bytes;
    Document *doc = Open("f.txt", bytes);
    ASSERT_NE(doc, nullptr);
    editor->Action(kSave)->trigger();
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.asked.value(0).text.toStdString();
    EXPECT_EQ(dir.Read("f.txt").toHex(' ').toStdString(), bytes.toHex(' ').toStdString());
}

const RoundTripCase kFiles[] = {
    {"CrLfLetter", "Dear Bob,\r\n\r\n> quoted\r\nthanks\r\n"},
    {"NoFinalLineEnd", "no final line end\r\nlast"},
    {"LfLines", "unix\nlines\n"},
    {"Utf8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\r\n"},
    {"Latin1", "caf\xE9 na\xEFve \xA0nbsp\r\n"},
    {"NulBytes", QByteArray("nul\0inside\r\n\0", 14)},
    {"Empty", QByteArray()},
    {"CrBeforeCrLf", "a\r\r\nb\r\n"},
    {"LoneCrAmongCrLf", "a\rb\r\nc\r\n"},
    {"LoneCrAmongLf", "a\rb\nc\n"},
    {"FinalCr", "abc\r"},
    {"OnlyCrs", "\r\r\r"},
    {"ByteOrderMark", "\xEF\xBB\xBFhi\r\n"},
    {"ByteOrderMarkTwiceAndInside", "\xEF\xBB\xBF\xEF\xBB\xBFx\xEF\xBB\xBFy\n"},
    {"ParagraphSeparator", "a\xE2\x80\xA9"
                           "b\n"},
    {"Noncharacters", "a\xEF\xB7\x90"
                      "b\xEF\xB7\x91"
                      "c\r\n"},
    {"LineSeparatorFormFeedTab", "a\xE2\x80\xA8"
                                 "b\x0C"
                                 "c\x0B\td\n"},
    // The file already holds the visible marks that stand in for a CR and U+2029.
    {"MarksAndTheirCharacters", "\xE2\x90\x8D\r\xE2\x90\xA4\xE2\x80\xA9\r\n"},
    {"Latin1WithCr", "caf\xE9\r\xFF\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Files, RoundTripTest, ::testing::ValuesIn(kFiles),
                         [](const auto &info) { return std::string(info.param.name); });

using ControlCharactersTest = EditorFixture;

// A lone CR is one visible character in its line, and leaves the control as a CR.
TEST_F(ControlCharactersTest, LoneCrIsOneVisibleCharacterAndLeavesAsCr)
{
    Document *doc = Open("cr.txt", "a\rb\r\nc\xE2\x80\xA9"
                                   "d");
    MleWindow *mle = doc->Mle();
    ASSERT_EQ(mle->GetNumLines(), 2);
    const QString shown = mle->ShownText(0);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_NE(shown.at(1), QLatin1Char('\r'));
    EXPECT_TRUE(shown.at(1).isPrint());
    mle->SetSelection(0, mle->GetNumChars());
    EXPECT_EQ(mle->SelectedText(), QStringLiteral("a\rb\r\nc\u2029d"));
    QString line;
    ASSERT_TRUE(mle->LineText(line, 1));
    EXPECT_EQ(line, QStringLiteral("c\u2029d"));

    // The clipboard gets plain text only, with the real characters; pasted back it is the same text.
    QApplication::clipboard()->clear();
    editor->Action(kCopy)->trigger();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(data->text(), QStringLiteral("a\rb\nc\u2029d"));
    mle->SetCursorPosition(mle->GetNumChars());
    editor->Action(kPaste)->trigger();
    EXPECT_EQ(mle->AllText(), QStringLiteral("a\rb\nc\u2029da\rb\nc\u2029d"));
    EXPECT_EQ(mle->GetNumLines(), 3);
}

// A mail typed into a new document, or into an empty file a mail program handed over, goes out with LF.
TEST_F(ControlCharactersTest, NewAndEmptyFilesAreSavedWithLf)
{
    editor->Action(kNew)->trigger();
    QTest::keyClicks(editor->TopDocument()->Mle(), "Hi");
    QTest::keyClick(editor->TopDocument()->Mle(), Qt::Key_Return);
    QTest::keyClicks(editor->TopDocument()->Mle(), "Bob");
    prompter.saveAsFiles = {dir.Path("new.txt")};
    editor->Action(kSaveAs)->trigger();
    EXPECT_EQ(dir.Read("new.txt"), "Hi\nBob");
    editor->MenuCommand(kClose);

    Document *doc = Open("empty.txt", "");
    QTest::keyClicks(doc->Mle(), "one");
    QTest::keyClick(doc->Mle(), Qt::Key_Return);
    editor->Action(kSave)->trigger();
    EXPECT_EQ(dir.Read("empty.txt"), "one\n");
}

TEST_F(ControlCharactersTest, ReadFromFileKeepsLoneCrsAndALeadingFeff)
{
    Document *doc = Open("doc.txt", "x\r\n");
    // Its byte-order mark is no part of the text; the U+FEFF after it is.
    dir.Write("part.txt", "\xEF\xBB\xBF\xEF\xBB\xBF"
                          "a\r\r\nb\r");
    prompter.openFiles = {dir.Path("part.txt")};
    doc->InsertFile(dir.Path("part.txt"));
    editor->Action(kSave)->trigger();
    EXPECT_EQ(dir.Read("doc.txt"), "\xEF\xBB\xBF"
                                   "a\r\r\nb\rx\r\n");
}

TEST_F(ControlCharactersTest, AFailedSaveKeepsTheOldFileAndTheDocumentModified)
{
    Document *doc = Open("keep.txt", "old text");
    doc->Mle()->AddString("new ");
    QDir(dir.Path("")).mkdir("target");
    // Saving onto a directory fails: the message names the file, the text stays, still modified.
    prompter.saveAsFiles = {dir.Path("target")};
    EXPECT_EQ(doc->SaveAs(), 0);
    ASSERT_FALSE(prompter.asked.isEmpty());
    EXPECT_EQ(prompter.asked.last().text, "Error 21 saving " + dir.Path("target"));
    EXPECT_EQ(doc->FileName(), dir.Path("keep.txt"));
    EXPECT_TRUE(doc->Mle()->GetModified());
    EXPECT_EQ(dir.Read("keep.txt"), "old text");
    EXPECT_EQ(doc->Mle()->AllText(), "new old text");
}

} // namespace
