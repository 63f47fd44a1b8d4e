// The mail view in a real main window: quote levels in colour and misspelled words underlined,
// drawn only for what is on screen, never part of the text, switched from the Options menu.
#include "CommandFixture.h"
#include "edit/MailColors.h"
#include "edit/MailHighlighter.h"
#include "spell/DictionaryWriter.h"
#include "ui/ColorTable.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QMdiArea>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>

namespace
{

// Command numbers by which editor->Action finds the menu actions.
constexpr int kSave = 105;
constexpr int kCopy = 203;
constexpr int kSelectAll = 210;
constexpr int kColourQuotes = 710;
constexpr int kMarkMisspellings = 711;

class MailViewTest : public CommandFixture
{
  protected:
    void SetUp() override
    {
        // The dictionary file and KIVDATA must be in place before the base SetUp runs, so that
        // whatever it starts finds them. TearDown goes the other way round and puts the variable
        // back last.
        QDir().mkpath(dir.Path("data"));
        // The words are in capitals while the test texts use small letters, so the lookup has to
        // ignore case. A correct word used in checked body text must be added here, or it may be
        // marked as misspelled.
        dir.Write("data/TOVDICT.BIN",
                  QByteArray::fromStdString(kiv::WriteDictionary(
                      {"THE", "QUICK", "BROWN", "FOX", "BODY", "LINE", "QUOTED", "DEEPER"})));
        savedData_ = qgetenv("KIVDATA");
        qputenv("KIVDATA", dir.Path("data").toLocal8Bit());
        CommandFixture::SetUp();
    }
    void TearDown() override
    {
        CommandFixture::TearDown();
        qputenv("KIVDATA", savedData_);
    }

    // Paints the control now, as the window system would when it shows.
    static void Paint(MleWindow &mle)
    {
        // repaint draws before it returns, where update would only queue the drawing. Formats are
        // set only for lines that get drawn, so tests paint before they read them.
        mle.viewport()->repaint();
        QApplication::processEvents();
    }
    // Brings the document to the top and paints it.
    void Show(Document *doc)
    {
        // A document behind another one may not be drawn, so it has to be activated before its
        // formats can be read.
        editor->Desktop()->setActiveSubWindow(doc);
        QApplication::processEvents();
        Paint(Mle(doc));
    }
    static QList<QTextLayout::FormatRange> Formats(MleWindow &mle, int line)
    {
        return mle.ShownFormats(line);
    }
    static QColor Foreground(MleWindow &mle, int line)
    {
        // A line with no range or with several gives an invalid colour, so a match with an
        // expected colour also proves that the line carries exactly one format.
        const auto f = Formats(mle, line);
        return f.size() == 1 ? f[0].format.foreground().color() : QColor();
    }
    // The underlined ranges of a line, as (start, length).
    static QList<std::pair<int, int>> Marks(MleWindow &mle, int line)
    {
        QList<std::pair<int, int>> marks;
        for (const auto &f : Formats(mle, line))
            if (f.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                marks.append({f.start, f.length});
        return marks;
    }

  private:
    QByteArray savedData_;
};

TEST_F(MailViewTest, QuoteLevelsGetTheirColoursAndMisspelledWordsTheirMarks)
{
    Document *doc =
        OpenText("mail.txt", "the body line\n> quoted line\n> > deeper line\n>>> third\nteh quikc fox\n"
                             "-- \nteh signature\n");
    MleWindow &mle = Mle(doc);
    Paint(mle);
    // The expected colours come from the same chooser, with index -1 as the text and -2 as the
    // background, so the test does not fix any colour value of its own.
    const kiv::MailColors colors = kiv::ChooseMailColors(kiv::ColorIndexToRgb(-1), kiv::ColorIndexToRgb(-2));
    EXPECT_TRUE(Formats(mle, 0).isEmpty());
    EXPECT_EQ(Foreground(mle, 1), QColor::fromRgb(colors.quote1));
    EXPECT_EQ(Foreground(mle, 2), QColor::fromRgb(colors.quote2));
    EXPECT_EQ(Foreground(mle, 3), QColor::fromRgb(colors.quote3));
    // In "teh quikc fox" the first word starts at 0 and the second at 4; "fox" is in the
    // dictionary and stays unmarked.
    EXPECT_EQ(Marks(mle, 4), (QList<std::pair<int, int>>{{0, 3}, {4, 5}}));
    EXPECT_EQ(Foreground(mle, 5), QColor::fromRgb(colors.quiet));
    EXPECT_EQ(Foreground(mle, 6), QColor::fromRgb(colors.quiet));
    EXPECT_TRUE(Marks(mle, 6).isEmpty()) << "the signature is not checked";
}

TEST_F(MailViewTest, SavedFilesPrintingAndTheClipboardCarryNoTraceOfTheView)
{
    const QByteArray bytes = "> quoted line\n> > deeper line\nteh quikc fox\n";
    Document *doc = OpenText("mail.txt", QString::fromUtf8(bytes));
    MleWindow &mle = Mle(doc);
    Paint(mle);
    // Without these two checks the test could pass simply because nothing had been drawn.
    ASSERT_FALSE(Formats(mle, 0).isEmpty());
    ASSERT_FALSE(Marks(mle, 2).isEmpty());
    EXPECT_FALSE(doc->IsDirty());
    EXPECT_FALSE(mle.GetModified()) << "drawing changes nothing";
    EXPECT_EQ(mle.AllText(), QString::fromUtf8(bytes)) << "what printing and saving read";

    editor->Action(kSelectAll)->trigger();
    editor->Action(kCopy)->trigger();
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    // A rich text format such as text/html could carry the colours along, so plain text must be
    // the only one offered.
    EXPECT_EQ(copied->formats(), QStringList{"text/plain"});
    EXPECT_EQ(copied->text(), QString::fromUtf8(bytes));

    // One typed character gives the save something to write; the file must then differ from the
    // original by that character alone.
    mle.SetCursorPosition(mle.GetNumChars());
    QTest::keyClicks(&mle, "x");
    editor->Action(kSave)->trigger();
    EXPECT_EQ(dir.Read("mail.txt"), bytes + "x");
}

TEST_F(MailViewTest, OnlyTheLinesInViewAreLookedAt)
{
    QByteArray bytes = "From: tom@example.org\nSubject: teh\n\n";
    for (int i = 0; i < 20000; ++i)
        bytes += i % 2 ? "> quoted teh line\n" : "teh body line\n";
    bytes += "-- \nTom\n";
    for (int i = 0; i < 100; ++i)
        bytes += "after teh signature\n";
    Document *doc = Open("big.txt", bytes);
    MleWindow &mle = Mle(doc);
    // Loading goes on while events are processed. The limit on the rounds makes a load that never
    // ends fail at the check below instead of hanging the test.
    for (int i = 0; i < 100000 && mle.IsLoading(); ++i)
        QApplication::processEvents();
    ASSERT_FALSE(mle.IsLoading());
    Paint(mle);

    const int far = 15000;
    EXPECT_FALSE(Marks(mle, 3).isEmpty());
    EXPECT_TRUE(Formats(mle, far).isEmpty()) << "a line never shown gets nothing";
    EXPECT_FALSE(Formats(mle, 1).isEmpty()) << "the headers";
    EXPECT_TRUE(Marks(mle, 1).isEmpty());

    QTest::keyClick(&mle, Qt::Key_End, Qt::ControlModifier);
    Paint(mle);
    // There are 3 + 20000 + 2 + 100 = 20105 lines of text and an empty one after the last line
    // end, so this is index 20104.
    const int lastLine = mle.GetNumLines() - 2; // the text ends with a line end
    EXPECT_EQ(
        Foreground(mle, lastLine),
        QColor::fromRgb(kiv::ChooseMailColors(kiv::ColorIndexToRgb(-1), kiv::ColorIndexToRgb(-2)).quiet))
        << "the signature is known at the end without drawing the lines above";
    // The jump to the end passes over this line without formatting it.
    EXPECT_TRUE(Formats(mle, far).isEmpty());
}

TEST_F(MailViewTest, WhatIsTypedIsMarkedOnceTypingPauses)
{
    Document *doc = OpenText("mail.txt", "the fox\n");
    MleWindow &mle = Mle(doc);
    mle.setFocus();
    // Position 7 is the end of "the fox", before the line end. After typing, the line is "the fox
    // teh quikc", which puts the marks at 8 and 12.
    mle.SetCursorPosition(7);
    QTest::keyClicks(&mle, " teh quikc");
    Paint(mle);
    EXPECT_TRUE(Marks(mle, 0).isEmpty()) << "not while typing";
    // qWait keeps the event loop running, so the delayed check can take place; the extra 200 ms
    // leave room for a slow machine.
    QTest::qWait(MailHighlighter::kSpellingDelayMs + 200);
    Paint(mle);
    EXPECT_EQ(Marks(mle, 0), (QList<std::pair<int, int>>{{8, 3}, {12, 5}}));

    QTest::keyClick(&mle, Qt::Key_Home);
    QTest::keyClicks(&mle, "> ");
    Paint(mle);
    EXPECT_TRUE(Marks(mle, 0).isEmpty()) << "a line that became quoted loses its marks at once";
    EXPECT_FALSE(Formats(mle, 0).isEmpty());
}

TEST_F(MailViewTest, TheMenuItemsSwitchEveryDocumentAtOnceAndAreStored)
{
    Document *first = OpenText("a.txt", "> quoted\nteh\n");
    Document *second = OpenText("b.txt", "> quoted\nteh\n");
    // Both documents are drawn with both features on first, so what disappears later is due to the
    // menu items.
    for (Document *doc : {first, second}) {
        Show(doc);
        ASSERT_FALSE(Formats(Mle(doc), 0).isEmpty());
        ASSERT_FALSE(Marks(Mle(doc), 1).isEmpty());
    }

    editor->Action(kColourQuotes)->trigger();
    for (Document *doc : {first, second}) {
        Show(doc);
        EXPECT_TRUE(Formats(Mle(doc), 0).isEmpty());
        EXPECT_FALSE(Marks(Mle(doc), 1).isEmpty());
    }
    editor->Action(kMarkMisspellings)->trigger();
    for (Document *doc : {first, second}) {
        Show(doc);
        EXPECT_TRUE(Formats(Mle(doc), 1).isEmpty());
    }
    // A wIni opened on the file reads what was stored, not what the editor holds in memory.
    EXPECT_EQ(wIni(dir.Path("KIV.INI")).Get(kiv::Settings::QUOTECOLOR), 0);
    EXPECT_EQ(wIni(dir.Path("KIV.INI")).Get(kiv::Settings::SPELLMARK), 0);

    // The stored zeros must come back as unchecked items. The text is opened again after this
    // instead of using the earlier document pointers.
    Restart();
    EXPECT_FALSE(editor->Action(kColourQuotes)->isChecked());
    EXPECT_FALSE(editor->Action(kMarkMisspellings)->isChecked());
    Document *again = OpenText("a.txt", "> quoted\nteh\n");
    Paint(Mle(again));
    EXPECT_TRUE(Formats(Mle(again), 0).isEmpty());
    // Switching back on must reach a document that is already open, with no more than a repaint.
    editor->Action(kColourQuotes)->trigger();
    editor->Action(kMarkMisspellings)->trigger();
    Paint(Mle(again));
    EXPECT_FALSE(Formats(Mle(again), 0).isEmpty());
    EXPECT_FALSE(Marks(Mle(again), 1).isEmpty());
    EXPECT_EQ(wIni(dir.Path("KIV.INI")).Get(kiv::Settings::QUOTECOLOR), 1);
}

TEST_F(MailViewTest, ColoursFollowTheDocumentBackground)
{
    editor->SetDefaultColors("02"); // white on blue
    Document *doc = OpenText("mail.txt", "> quoted\n");
    MleWindow &mle = Mle(doc);
    Paint(mle);
    EXPECT_EQ(
        Foreground(mle, 0),
        QColor::fromRgb(kiv::ChooseMailColors(kiv::ColorIndexToRgb(-2), kiv::ColorIndexToRgb(1)).quote1));
    // The document is already drawn, so its quote colour has to be chosen anew when its own
    // colours change, not only when it is opened.
    mle.SetBackground(-2);
    mle.SetForeground(-1);
    Paint(mle);
    EXPECT_EQ(
        Foreground(mle, 0),
        QColor::fromRgb(kiv::ChooseMailColors(kiv::ColorIndexToRgb(-1), kiv::ColorIndexToRgb(-2)).quote1));
}

} // namespace
