/*
 * Drives printing as a user does: a document is opened, Ctrl+P or the menu action brings up the
 * form, and a hook fills it in and presses a key. The print then runs beside the event loop, so a
 * test has to wait until it is no longer busy before it looks at the output. Ports are pointed at
 * files or shell commands, which lets the exact bytes be compared. The options are read back from
 * KIV.INI, and errors from the prompter that collects the messages.
 */
#include "CommandFixture.h"
#include "chrome/StatusBar.h"
#include "print/PrintCommand.h"
#include "print/PrintForm.h"
#include "print/PrintProgress.h"

#include <QAction>
#include <QCheckBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

namespace
{

// "line 1" .. "line n", a line end after each, as a file holds them.
QString Lines(int count)
{
    QString text;
    for (int n = 1; n <= count; ++n)
        text += QStringLiteral("line %1\n").arg(n);
    return text;
}

// The bytes a port should receive for lines a to b, both included: the "\n" of the document
// becomes CR LF.
QByteArray Printed(int a, int b, const QByteArray &prefix = {})
{
    QByteArray bytes;
    for (int n = a; n <= b; ++n)
        bytes += prefix + "line " + QByteArray::number(n) + "\r\n";
    return bytes;
}

class PrintCommandTest : public CommandFixture
{
  protected:
    void TearDown() override
    {
        // The hook is static and holds a pointer to this fixture, so it must be cleared before the
        // fixture goes away.
        PrintForm::answer = nullptr;
        CommandFixture::TearDown();
    }
    // What the user does in the form before pressing Enter; answered is how often it opened.
    void Answer(std::function<void(PrintForm &)> act, Qt::Key key = Qt::Key_Return)
    {
        PrintForm::answer = [this, act, key](PrintForm &form) {
            ++answered;
            // Without an action the form is answered as it opened, with its preset values.
            if (act)
                act(form);
            // The key goes to the field that has the focus, as from a keyboard, and to the form
            // itself when none has.
            QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, key);
        };
    }
    static void Type(PrintForm &form, int id, const char *text)
    {
        auto *field = form.findChild<QSpinBox *>(QString::number(id));
        field->setFocus();
        // Without the selection the digits would join the value already there instead of replacing
        // it.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    static void Click(PrintForm &form, int id)
    {
        QTest::mouseClick(form.findChild<QAbstractButton *>(QString::number(id)), Qt::LeftButton);
    }
    void SetPort(const char *name, const QString &destination)
    {
        editor->Settings().SetString(name, destination);
    }
    QByteArray StoredOptions() const
    {
        // A new QSettings reads the file, so this shows what was stored and not what the editor
        // holds in memory.
        return QSettings(dir.Path("KIV.INI"), QSettings::IniFormat).value("POPTIONS/.").toByteArray();
    }
    // Ctrl+P on the edit control, as the user prints. The offscreen platform has no window manager
    // to give the main window back its activation after a form; the end-to-end test has one.
    void PressCtrlP(Document *doc, bool waitForTheEnd = true)
    {
        QApplication::setActiveWindow(editor);
        QTest::keyClick(doc->Mle(), Qt::Key_P, Qt::ControlModifier);
        QApplication::processEvents();
        if (waitForTheEnd)
            WaitForPrint();
    }
    // The print goes out beside the editor: the events run until its end has been shown.
    void WaitForPrint()
    {
        // At most 3000 waits of 10 ms, about 30 seconds; a print that ends sooner ends the loop.
        for (int i = 0; i < 3000 && editor->Printing().Busy(); ++i)
            QTest::qWait(10);
        EXPECT_FALSE(editor->Printing().Busy()) << "the print never ended";
    }
    QString Status() const { return editor->StatusBarWidget()->MessageText(); }

    int answered = 0;
};

TEST_F(PrintCommandTest, CtrlPSendsTheDocumentToAFilePort)
{
    SetPort("LPT1", dir.Path("lpt1.prn"));
    Document *doc = OpenText("seventy.txt", Lines(70));
    Answer(nullptr);

    PressCtrlP(doc);

    EXPECT_EQ(answered, 1);
    // A page takes 66 lines here, so 70 lines need a second page for the last four. The form feed
    // between the pages is followed by a line end of its own.
    EXPECT_EQ(dir.Read("lpt1.prn"), Printed(1, 66) + "\f\r\n" + Printed(67, 70));
    // The length must be given: the literal begins with a NUL and would otherwise be taken as
    // empty.
    EXPECT_EQ(StoredOptions(), QByteArray("\0\0\0\0\0\0\0\0\x42\0\0\0\x50\0", 14));
    EXPECT_TRUE(doc->Mle()->isEnabled());
    EXPECT_EQ(doc->Mle()->AllText(), Lines(70));
    EXPECT_TRUE(prompter.asked.isEmpty()) << Messages().join("\n").toStdString();
}

TEST_F(PrintCommandTest, TheChosenOptionsPrintAndComeBackAtTheNextStart)
{
    SetPort("LPT1", dir.Path("lpt1.prn"));
    OpenText("seventy.txt", Lines(70));
    Answer([](PrintForm &form) {
        Type(form, PrintForm::TopField, "3");
        Type(form, PrintForm::LeftField, "2");
        Click(form, PrintForm::NumberBox);
    });
    editor->Action(108)->trigger();
    WaitForPrint();

    QByteArray expected = "\r\n\r\n\r\n";
    for (int n = 1; n <= 70; ++n) {
        if (n == 64)
            expected += "\f\r\n\r\n\r\n\r\n";
        expected += QStringLiteral("  %1 line %2\r\n").arg(n, 5).arg(n).toLatin1();
    }
    EXPECT_EQ(dir.Read("lpt1.prn"), expected);
    // A line written out by hand, so that a slip in the loop above cannot pass by agreeing with
    // itself.
    EXPECT_TRUE(dir.Read("lpt1.prn").contains("\n      7 line 7\r\n"));

    // After the restart the values in the form can come only from what was stored.
    Restart();
    Document *doc = OpenText("other.txt", "x");
    int top = -1;
    bool numbered = false;
    PrintForm::answer = [&](PrintForm &form) {
        top = form.findChild<QSpinBox *>("356")->value();
        numbered = form.findChild<QCheckBox *>("360")->isChecked();
    };
    PressCtrlP(doc);
    EXPECT_EQ(top, 3);
    EXPECT_TRUE(numbered);
}

TEST_F(PrintCommandTest, ACommandPortReceivesTheSameBytesAsAFilePort)
{
    SetPort("LPT1", dir.Path("lpt1.prn"));
    SetPort("LPT2", "|cat > '" + dir.Path("lpt2.prn") + "'");
    Document *doc = OpenText("seventy.txt", Lines(70));
    Answer(nullptr);
    PressCtrlP(doc);
    // The first print went to LPT1; button 352 chooses LPT2 for the second.
    Answer([](PrintForm &form) { Click(form, 352); });
    PressCtrlP(doc);

    EXPECT_EQ(dir.Read("lpt2.prn"), Printed(1, 66) + "\f\r\n" + Printed(67, 70));
    EXPECT_EQ(dir.Read("lpt2.prn"), dir.Read("lpt1.prn"));
    // The port is stored counted from 0 in the first two bytes, low byte first, so LPT2 is 1.
    EXPECT_EQ(StoredOptions().left(2), QByteArray("\1\0", 2)) << "LPT2 is stored";
}

TEST_F(PrintCommandTest, ASelectionPrintsItsLinesAsABlock)
{
    SetPort("LPT1", dir.Path("lpt1.prn"));
    Document *doc = OpenText("t.txt", Lines(5));
    doc->Mle()->SetSelection(9, 23); // from inside line 2 to inside line 4
    bool blockShown = false;
    // The test does not click button 355; the form must open with it chosen because there is a
    // selection.
    Answer([&](PrintForm &form) { blockShown = form.findChild<QRadioButton *>("355")->isChecked(); });
    PressCtrlP(doc);
    EXPECT_TRUE(blockShown);
    EXPECT_EQ(dir.Read("lpt1.prn"), Printed(2, 4));
}

TEST_F(PrintCommandTest, CancelPrintsAndStoresNothing)
{
    SetPort("LPT1", dir.Path("lpt1.prn"));
    Document *doc = OpenText("t.txt", Lines(3));
    Answer([](PrintForm &form) { Type(form, PrintForm::TopField, "7"); }, Qt::Key_Escape);
    PressCtrlP(doc);
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(QFile::exists(dir.Path("lpt1.prn")));
    EXPECT_TRUE(StoredOptions().isEmpty());
    // The 7 typed before Escape must not stay in memory either, or the next print would use it.
    EXPECT_EQ(editor->Printing().Options().topMargin, 0);
}

TEST_F(PrintCommandTest, AFailedPortIsReportedAndTheOptionsAreStoredAllTheSame)
{
    const QString missing = dir.Path("no-such-dir/lpt1.prn");
    struct Case {
        QString destination;
        QString message;
    } cases[] = {
        {missing, "Error: Error 2 opening LPT1 (" + missing + "): No such file or directory"},
        {"|echo 'no default destination' >&2; exit 1", "Error: The print command of LPT1 (|echo 'no default "
                                                       "destination' >&2; exit 1) failed with exit status "
                                                       "1: no default destination"},
    };
    Document *doc = OpenText("t.txt", Lines(3));
    for (const Case &c : cases) {
        // The prompter keeps what it was asked, so the message of the row before must go first.
        prompter.asked.clear();
        SetPort("LPT1", c.destination);
        Answer([](PrintForm &form) { Type(form, PrintForm::WidthField, "60"); });
        PressCtrlP(doc);
        EXPECT_EQ(Messages(), QStringList{c.message});
        // The width fills the two bytes from offset 12, low byte first: 0x3C is 60.
        EXPECT_EQ(StoredOptions().mid(12), QByteArray("\x3C\0", 2)) << "width 60 stored";
        EXPECT_TRUE(doc->Mle()->isEnabled());
        EXPECT_EQ(doc->Mle()->AllText(), Lines(3));
    }
}

TEST_F(PrintCommandTest, APortThatHangsLeavesTheEditorUsableAndTheBoxCancelsIt)
{
    SetPort("LPT3", "|sleep 100");
    Document *doc = OpenText("t.txt", Lines(3));
    Answer([](PrintForm &form) { Click(form, 353); });
    // No waiting for the end here: the command sleeps for 100 seconds and the test has to act
    // while the print is busy.
    PressCtrlP(doc, false);
    EXPECT_EQ(answered, 1);
    ASSERT_TRUE(editor->Printing().Busy());
    EXPECT_TRUE(Status().startsWith("Printing to LPT3 (|sleep 100)")) << Status().toStdString();

    // While the port takes nothing, the user types on.
    doc->Mle()->SetCursorPosition(0);
    QTest::keyClicks(doc->Mle(), "typed ");
    EXPECT_EQ(doc->Mle()->AllText(), "typed " + Lines(3));
    ASSERT_TRUE(editor->Printing().Busy()) << "the port is still blocked";

    // The box with its Cancel button comes up, and Cancel ends the print without an error.
    QProgressDialog *box = nullptr;
    // The box is not there at once, so it is polled for while the events run.
    for (int i = 0; i < 3000 && !(box = editor->Printing().Progress()->Box()); ++i)
        QTest::qWait(10);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal()) << "the editor stays usable";
    EXPECT_EQ(box->windowTitle(), "Print");
    QTest::mouseClick(box->findChild<QPushButton *>(), Qt::LeftButton);
    WaitForPrint();
    EXPECT_TRUE(prompter.asked.isEmpty()) << Messages().join("\n").toStdString();
    // A cancelled print is told in the status bar, not in a message.
    EXPECT_EQ(Status(), "Printing to LPT3 (|sleep 100) cancelled");
    // Cancelling a running print keeps the chosen options, unlike Escape in the form, which stores
    // nothing.
    EXPECT_EQ(StoredOptions().left(2), QByteArray("\2\0", 2)) << "LPT3 is stored";
}

TEST_F(PrintCommandTest, APortThatTakesNothingForItsPatienceStillFails)
{
    SetPort("LPT1", "|sleep 100");
    editor->Printing().SetPatience(std::chrono::milliseconds(200));
    // More than the 65536 bytes a Linux pipe holds by default, so the writing itself gets stuck. A
    // short text would fit into the pipe and the wait would come at the end.
    Document *doc = OpenText("t.txt", QString(100000, 'x'));
    Answer(nullptr);
    PressCtrlP(doc);
    EXPECT_EQ(Messages(),
              QStringList{"Error: The print command of LPT1 (|sleep 100) took no text for 200 ms and "
                          "was stopped"});
}

TEST_F(PrintCommandTest, WithoutADocumentNothingIsAsked)
{
    // The hook is set so that a form opened by mistake would be counted.
    Answer(nullptr);
    editor->Action(108)->trigger();
    EXPECT_EQ(answered, 0);
    EXPECT_TRUE(StoredOptions().isEmpty());
}

} // namespace
