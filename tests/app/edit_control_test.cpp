#include "EditorFixture.h"
#include "chrome/StatusBar.h"

#include <QClipboard>
#include <QTest>
#include <functional>

namespace
{

using EditControlTest = EditorFixture;

// The marks that stand in for held characters (␍ for a lone CR, ␤ for U+2029) can come in as text
// themselves, by any way text enters: they are saved as themselves, and a held CR already in the
// document stays a CR.
TEST_F(EditControlTest, StandInMarksThatComeInLaterAreSavedAsThemselves)
{
    const QString marks = QString::fromUtf8("A\u240D"
                                            "B\u2424"
                                            "C");
    const QByteArray markBytes = marks.toUtf8();
    const struct {
        const char *name;
        std::function<void(Document *)> enter;
    } ways[] = {
        {"paste",
         [&](Document *) {
             QApplication::clipboard()->setText(marks);
             editor->Action(205)->trigger();
         }},
        {"field",
         [&](Document *doc) {
             // The field has to be in the list before the pulldown is prepared, because that step
             // builds item 404 from it. Choosing the item inserts only what follows the equals
             // sign.
             doc->Fields() << "Subject=" + marks;
             editor->MenuAction(400);
             editor->Action(404)->trigger();
         }},
        {"read from file",
         [&](Document *) {
             prompter.openFiles = {dir.Write("marks.txt", markBytes)};
             editor->Action(212)->trigger();
         }},
    };
    for (const auto &way : ways) {
        // Each way runs on an empty document and on one with a lone CR. In the second case the
        // saved file must have the CR as one byte and the marks as their own UTF-8 bytes, which
        // fails if both are turned back alike.
        for (const QByteArray &before : {QByteArray(), QByteArray("x\ry")}) {
            Document *doc = Open("doc.txt", before);
            doc->Mle()->SetCursorPosition(doc->Mle()->GetNumChars());
            way.enter(doc);
            editor->Action(105)->trigger();
            EXPECT_EQ(dir.Read("doc.txt"), before + markBytes) << way.name;
            // With the flag cleared, closing asks nothing, and the next round can open the same
            // name anew.
            doc->Mle()->SetModified(false);
            editor->Action(103)->trigger();
            QApplication::processEvents();
        }
    }
}

TEST_F(EditControlTest, TabInsertsSpacesToTheNextMultipleOfFour)
{
    // The number of spaces is 4 - column % 4: column 5 gives 3, and column 4, already on a stop,
    // gives a full 4 rather than none.
    struct Case {
        int column;
        int spaces;
    } cases[] = {{0, 4}, {5, 3}, {7, 1}, {4, 4}};
    for (const auto &c : cases) {
        editor->MenuCommand(101);
        MleWindow *mle = editor->TopDocument()->Mle();
        mle->AddString(QString(c.column, 'x'));
        mle->setFocus();
        QTest::keyClick(mle, Qt::Key_Tab);
        EXPECT_EQ(mle->AllText(), QString(c.column, 'x') + QString(c.spaces, ' ')) << c.column;
        EXPECT_EQ(mle->GetCursorPosition(), c.column + c.spaces);
    }
}

TEST_F(EditControlTest, TabWithASelectionInsertsAtTheCursorEndAndSelectsNothing)
{
    Document *doc = Open("t.txt", "abcdef");
    // The cursor end is 3, one short of the next stop, so a single space goes in there. The
    // selected "bc" is kept, not replaced, and the cursor lands on 4.
    doc->Mle()->SetSelection(1, 3);
    doc->Mle()->setFocus();
    QTest::keyClick(doc->Mle(), Qt::Key_Tab);
    EXPECT_EQ(doc->Mle()->AllText(), "abc def");
    EXPECT_EQ(doc->Mle()->GetSelection(), std::make_pair(4, 4));
}

TEST_F(EditControlTest, CtrlXAndCtrlYDeleteTheCursorLine)
{
    struct Case {
        const char *text;
        int cursor;
        Qt::Key key;
        const char *after;
    } cases[] = {
        {"one\ntwo\nthree", 5, Qt::Key_X, "one\nthree"},
        {"one\ntwo\nthree", 10, Qt::Key_Y, "one\ntwo\n"}, // the last line has no line end
        {"one\n\nthree", 4, Qt::Key_X, "one\nthree"},     // an empty line goes whole
        {"one", 1, Qt::Key_Y, ""},
    };
    for (const auto &c : cases) {
        Document *doc = Open("x.txt", c.text);
        // Known clipboard text shows whether the key worked as the usual cut, which would replace
        // it.
        QApplication::clipboard()->setText("clip");
        // Lines of the three-line text start at 0, 4 and 8. Position 5 is therefore in "two",
        // which goes with its line end, and position 10 is in "three", where the line end before
        // it stays.
        doc->Mle()->SetCursorPosition(c.cursor);
        doc->Mle()->setFocus();
        QTest::keyClick(doc->Mle(), c.key, Qt::ControlModifier);
        EXPECT_EQ(doc->Mle()->AllText(), c.after) << c.text;
        EXPECT_EQ(QApplication::clipboard()->text(), "clip"); // not a cut
        doc->Mle()->SetModified(false);
        editor->MenuCommand(103);
    }
}

TEST_F(EditControlTest, PositionPanelShowsLineAndColumnFromOne)
{
    Document *doc = Open("p.txt", "first\nsecond line");
    doc->Mle()->setFocus();
    doc->Mle()->SetCursorPosition(0);
    // End puts the cursor behind the five letters of "first", hence column 6. Down keeps that
    // column, and two typed letters move it to 8.
    QTest::keyClick(doc->Mle(), Qt::Key_End);
    EXPECT_EQ(editor->StatusBarWidget()->PositionText(), "L 1   C6");
    QTest::keyClick(doc->Mle(), Qt::Key_Down);
    EXPECT_EQ(editor->StatusBarWidget()->PositionText(), "L 2   C6");
    QTest::keyClicks(doc->Mle(), "ab");
    EXPECT_EQ(editor->StatusBarWidget()->PositionText(), "L 2   C8");
}

TEST_F(EditControlTest, SelectParagraph)
{
    struct Case {
        const char *text;
        int cursor;
        bool selected;
        // The end lies behind the last character and leaves out a closing line end: "two words"
        // fills 5 to 13, so its end is 14.
        int start, end;
    } cases[] = {
        {"para one\nstill one\n\npara two\nends here", 30, true, 20, 38}, // runs to the end of the text
        {"para one\n\nx\n\nmore", 10, false, 10, 10},                     // one character: nothing
        {"one\n\ntwo words\n", 4, true, 5, 14},                           // on an empty line: the one below
        {"a line\nanother", 2, true, 0, 14},
    };
    for (const auto &c : cases) {
        Document *doc = Open("s.txt", c.text);
        doc->Mle()->SetCursorPosition(c.cursor);
        EXPECT_EQ(doc->Mle()->SelectParagraph(), c.selected) << c.text;
        EXPECT_EQ(doc->Mle()->GetSelection(), std::make_pair(c.start, c.end)) << c.text;
        editor->MenuCommand(103);
    }
}

TEST_F(EditControlTest, LineTextAndContractPositions)
{
    // Held as "ab", an empty line and "cde", with lines starting at 0, 3 and 4 and 7 characters in
    // total.
    Document *doc = Open("l.txt", "ab\r\n\r\ncde");
    MleWindow *mle = doc->Mle();
    QString line;
    ASSERT_TRUE(mle->LineText(line, 2));
    EXPECT_EQ(line, "cde");
    EXPECT_FALSE(mle->LineText(line, 3));
    EXPECT_EQ(mle->GetNumLines(), 3);
    EXPECT_EQ(mle->GetNumChars(), 7);
    EXPECT_EQ(mle->CharFromLine(2), 4);
    EXPECT_EQ(mle->LineFromChar(3), 1);
    // The argument is a character position, not a line number, and the length includes the line
    // end, so an empty line counts 1.
    EXPECT_EQ(mle->GetLineLength(3), 1); // an empty line
    mle->SetSelection(0, 7);
    EXPECT_EQ(mle->SelectedText(), "ab\r\n\r\ncde");
    EXPECT_EQ(mle->SelectedText(MleWindow::Format::Lf), "ab\n\ncde");
    // Import moves this position behind what it inserted. The CR LF shrinks to one character, so 2
    // becomes 2 + 3 = 5.
    int p = 2;
    mle->Import("X\r\nY", p, MleWindow::Format::CrLf);
    EXPECT_EQ(p, 5);
    EXPECT_EQ(mle->AllText(), "abX\nY\n\ncde");
}

TEST_F(EditControlTest, SearchRequestFlags)
{
    Document *doc = Open("f.txt", "Cat cat CAT dog");
    MleWindow *mle = doc->Mle();
    mle->SetCursorPosition(1);
    EXPECT_EQ(mle->Search({"cat", {}, -1, -1, MleWindow::SelectMatch}), 3); // from the cursor
    EXPECT_EQ(mle->GetSelection(), std::make_pair(4, 7));
    // A start of 0 overrides the cursor. With case respected, the words at 0 and 4 are passed over
    // and the one at 8 matches. The result is the length of the match, 0 for none.
    EXPECT_EQ(mle->Search({"CAT", {}, 0, -1, MleWindow::SelectMatch | MleWindow::CaseSensitive}), 3);
    EXPECT_EQ(mle->GetSelection(), std::make_pair(8, 11));
    EXPECT_EQ(mle->Search({"dog", {}, 0, 10, 0}), 0); // beyond the stop
    // Starting at 4 spares the first word. Case is ignored without the flag, so both "cat" and
    // "CAT" are replaced.
    EXPECT_EQ(mle->Search({"cat", "pup", 4, -1, MleWindow::ReplaceAll}), 3);
    EXPECT_EQ(mle->AllText(), "Cat pup pup dog");
    mle->Undo();
    EXPECT_EQ(mle->AllText(), "Cat cat CAT dog"); // one step
}

} // namespace
