// Big files come in a piece at a time, and the commands that change much text at once (Replace
// All, the Format menu) stay one step for Undo and change only what differs.
#include "CommandFixture.h"
#include "chrome/StatusBar.h"
#include "edit/SearchDlg.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{

constexpr int kClose = 103;
constexpr int kSave = 105;
constexpr int kUndo = 201;
constexpr int kCopy = 203;
constexpr int kFind = 208;
constexpr int kSelectAll = 210;
constexpr int kUpperCase = 511;

// More than the first piece that goes in at once.
constexpr int kBigLines = 150000;

QByteArray Lines(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "line " + QByteArray::number(i) + " of the long letter to the list\r\n";
    return text;
}

class BigTextTest : public CommandFixture
{
  protected:
    void FinishLoading(Document *doc)
    {
        for (int i = 0; i < 100000 && doc->Mle()->IsLoading(); ++i)
            QApplication::processEvents();
        ASSERT_FALSE(doc->Mle()->IsLoading());
    }
    void ReplaceAll(const QString &find, const QString &replace, bool caseSensitive)
    {
        WhenOpen<SearchDlg>([=](SearchDlg &dialog) {
            dialog.findChild<QLineEdit *>("267")->setText(find);
            dialog.findChild<QLineEdit *>("268")->setText(replace);
            dialog.findChild<QCheckBox *>("269")->setChecked(caseSensitive);
            dialog.findChild<QPushButton *>(QString::number(SearchDlg::ReplaceAllButton))->click();
        });
        editor->Action(kFind)->trigger();
        EXPECT_TRUE(dialogSeen);
    }
};

// The first screenful shows at once, read-only, with the progress in the status bar; the rest
// follows while events are served, and then the document is an ordinary, unchanged one.
TEST_F(BigTextTest, TheRestOfABigFileFollowsWhileTheWindowResponds)
{
    const QByteArray bytes = Lines(kBigLines);
    Document *doc = Open("big.txt", bytes);
    MleWindow *mle = doc->Mle();
    ASSERT_TRUE(mle->IsLoading());
    EXPECT_TRUE(mle->GetReadOnly());
    EXPECT_GT(mle->GetNumLines(), 100);
    EXPECT_LT(mle->GetNumLines(), kBigLines);
    mle->setFocus();
    QTest::keyClick(mle, Qt::Key_A);
    bool progressShown = false;
    for (int i = 0; i < 100000 && mle->IsLoading(); ++i) {
        QApplication::processEvents();
        progressShown =
            progressShown || editor->findChild<StatusBar *>()->MessageText().startsWith("Loading ");
    }
    ASSERT_FALSE(mle->IsLoading());
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(editor->findChild<StatusBar *>()->MessageText(), "");
    EXPECT_FALSE(mle->GetReadOnly());
    EXPECT_FALSE(mle->GetModified()) << "the key typed while loading changed nothing";
    EXPECT_FALSE(mle->GetUndoStatus());
    EXPECT_EQ(mle->GetNumLines(), kBigLines + 1);
    editor->Action(kSave)->trigger();
    EXPECT_EQ(dir.Read("big.txt"), bytes);

    QTest::keyClick(mle, Qt::Key_A);
    EXPECT_TRUE(mle->GetModified());
    editor->Action(kUndo)->trigger();
    editor->Action(kSave)->trigger();
    EXPECT_EQ(dir.Read("big.txt"), bytes);
}

// A file opened with View stays read-only once it is all in.
TEST_F(BigTextTest, AViewedBigFileStaysReadOnly)
{
    Document *doc = Open("view.txt", Lines(kBigLines), true);
    ASSERT_TRUE(doc->Mle()->IsLoading());
    FinishLoading(doc);
    EXPECT_TRUE(doc->Mle()->GetReadOnly());
}

// Commands that work on the text first take the rest of it in; closing never asks anything.
TEST_F(BigTextTest, CommandsWhileLoadingSeeTheWholeTextAndCloseAsksNothing)
{
    const QByteArray bytes = Lines(kBigLines);
    Document *doc = Open("big.txt", bytes);
    ASSERT_TRUE(doc->Mle()->IsLoading());
    editor->Action(kSave)->trigger();
    EXPECT_EQ(dir.Read("big.txt"), bytes);
    EXPECT_FALSE(doc->Mle()->IsLoading());

    doc = Open("copy.txt", bytes);
    ASSERT_TRUE(doc->Mle()->IsLoading());
    editor->Action(kSelectAll)->trigger();
    editor->Action(kCopy)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(bytes).remove('\r'));

    doc = Open("replace.txt", bytes);
    ASSERT_TRUE(doc->Mle()->IsLoading());
    ReplaceAll(QStringLiteral("line %1 ").arg(kBigLines - 1), "last ", true);
    EXPECT_TRUE(doc->Mle()->AllText().endsWith("last of the long letter to the list\n"));

    Document *loading = Open("closed.txt", bytes);
    ASSERT_TRUE(loading->Mle()->IsLoading());
    StatusBar *status = editor->findChild<StatusBar *>();
    for (int i = 0; i < 1000 && !status->MessageText().startsWith("Loading "); ++i)
        QApplication::processEvents();
    ASSERT_TRUE(loading->Mle()->IsLoading());
    ASSERT_TRUE(status->MessageText().startsWith("Loading "));
    editor->Action(kClose)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(editor->Documents().contains(loading));
    EXPECT_EQ(status->MessageText(), "") << "the progress of a closed document stayed";
    EXPECT_TRUE(prompter.asked.isEmpty());
    EXPECT_EQ(dir.Read("closed.txt"), bytes);
}

// Replace All: every match in one pass, none spanning a line end, the replacement never searched
// again; one Undo brings the text back.
TEST_F(BigTextTest, ReplaceAllCases)
{
    const struct {
        const char *name;
        QString text, find, replace;
        bool caseSensitive;
        QString expected;
    } cases[] = {
        {"every case", "Mail mail MAIL", "mail", "post", false, "post post post"},
        {"case-sensitive", "Mail mail MAIL", "mail", "post", true, "Mail post MAIL"},
        {"letters beyond ASCII", QString::fromUtf8("Äpfel äPFEL"), QString::fromUtf8("äpfel"), "x", false,
         "x x"},
        {"no overlap", "aaaaa", "aa", "b", true, "bba"},
        {"replacement holds the match", "a-a", "a", "aa", true, "aa-aa"},
        {"never across a line end", "ab\nab", "b\na", "X", true, "ab\nab"},
        {"to nothing", "x.y.z", ".", "", true, "xyz"},
        {"a held character", QString::fromUtf8("a\u2029b \u2029"), QString::fromUtf8("\u2029"), "|", true,
         "a|b |"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Document *doc = OpenText(QString(c.name) + ".txt", c.text);
        ReplaceAll(c.find, c.replace, c.caseSensitive);
        EXPECT_EQ(doc->Mle()->AllText(), c.expected);
        editor->Action(kUndo)->trigger();
        EXPECT_EQ(doc->Mle()->AllText(), c.text);
    }
}

TEST_F(BigTextTest, ReplaceAllOverManyLinesIsOneStepForUndo)
{
    const QByteArray bytes = Lines(3000);
    Document *doc = Open("list.txt", bytes);
    FinishLoading(doc);
    ReplaceAll("LINE", "row", false);
    const QString after = doc->Mle()->AllText();
    EXPECT_EQ(after.count("row "), 3000);
    EXPECT_EQ(after.count("line"), 0);
    editor->Action(kUndo)->trigger();
    EXPECT_EQ(doc->Mle()->AllText(), QString::fromUtf8(bytes).remove('\r'));
    EXPECT_FALSE(doc->Mle()->GetUndoStatus());
}

// A Format command replaces only what changed, yet the result, the selection and Undo are those
// of replacing the whole selection; characters the control holds aside stay themselves.
TEST_F(BigTextTest, FormatCommandsKeepWhatTheyDoNotChange)
{
    const struct {
        const char *name;
        QString text;
        QString expected;
    } cases[] = {
        {"a change in the middle", "ABC def GHI", "ABC DEF GHI"},
        {"nothing to change", "ABC", "ABC"},
        {"a leading byte-order mark", QString::fromUtf8("\uFEFFabc"), QString::fromUtf8("\uFEFFABC")},
        {"a paragraph separator", QString::fromUtf8("ab\u2029cd"), QString::fromUtf8("AB\u2029CD")},
        {"pairs beyond the BMP", QString::fromUtf8("\U0001F600a\U0001F600"),
         QString::fromUtf8("\U0001F600A\U0001F600")},
        {"many lines", "A\nb\nC\nd\n", "A\nB\nC\nD\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Document *doc = OpenText(QString(c.name) + ".txt", c.text);
        editor->Action(kSelectAll)->trigger();
        editor->Action(kUpperCase)->trigger();
        EXPECT_EQ(doc->Mle()->AllText(), c.expected);
        EXPECT_EQ(doc->Mle()->GetSelection(), std::make_pair(0, static_cast<int>(c.expected.size())));
        if (c.expected != c.text) {
            editor->Action(kUndo)->trigger();
            EXPECT_EQ(doc->Mle()->AllText(), c.text);
        }
    }
}

} // namespace
