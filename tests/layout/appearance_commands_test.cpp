/*
 * Triggers the colour command (701) and the font command (702) and checks what reaches the open
 * documents, later documents and KIV.INI. Static hooks on the dialogs play the user: a test sets
 * them first, then triggers the action, which runs them. The rule under test is that a choice is
 * stored only when it goes to all open documents, while new documents of the same run take it in
 * any case.
 */
#include "CommandFixture.h"
#include "layout/AppearanceCommands.h"
#include "layout/ApplyForm.h"
#include "layout/ColorForm.h"

#include <QAction>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

namespace
{

// The stored numbers are one less than the grid columns clicked in PickBlueOnYellow, 2 and 7.
constexpr int32_t Blue = 1, Yellow = 6;

class AppearanceCommandsTest : public CommandFixture
{
  protected:
    // The hooks are static and would outlive the test, while some of the lambdas capture the
    // fixture or a local font by reference. They are cleared before the base class tears down the
    // rest.
    void TearDown() override
    {
        ColorForm::answer = nullptr;
        ApplyForm::answer = nullptr;
        AppearanceCommands::pickFont = nullptr;
        CommandFixture::TearDown();
    }
    // The colour form picks blue text on yellow with the mouse and presses Enter.
    void PickBlueOnYellow()
    {
        ColorForm::answer = [](ColorForm &form) {
            auto *grid = form.findChild<QTableWidget *>("501");
            const auto click = [grid](int column) {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualItemRect(grid->item(0, column)).center());
            };
            // The first click sets the text colour; button 503 then switches the grid to the
            // background, so the order of these clicks matters.
            click(2);
            QTest::mouseClick(form.findChild<QAbstractButton *>("503"), Qt::LeftButton);
            click(7);
            QTest::keyClick(&form, Qt::Key_Return);
        };
    }
    // "Apply changes" answered with these buttons and OK; applyShown counts how often it opened.
    void ApplyWith(QList<int> buttons)
    {
        // The list is captured by value because the form opens only later, when the action runs.
        // An empty list means Enter alone. The count is not reset here, so it adds up over the
        // whole test.
        ApplyForm::answer = [this, buttons](ApplyForm &form) {
            ++applyShown;
            for (int id : buttons)
                form.findChild<QPushButton *>(QString::number(id))->click();
            QTest::keyClick(&form, Qt::Key_Return);
        };
    }
    static QColor Text(Document *doc) { return doc->Mle()->palette().color(QPalette::Text); }
    static QColor Base(Document *doc) { return doc->Mle()->palette().color(QPalette::Base); }
    QVariant Stored(const char *key) const
    {
        // Reads the file anew at each call. The slash makes the key a section of the INI file with
        // an entry named "."; a missing entry gives an invalid QVariant, which the tests take as
        // "not stored".
        return QSettings(dir.Path("KIV.INI"), QSettings::IniFormat).value(QString::fromLatin1(key) + "/.");
    }

    int applyShown = 0;
    const QColor blue{0, 0, 255};
    const QColor yellow{255, 255, 0};
};

TEST_F(AppearanceCommandsTest, ColoursWithOneDocumentAreAppliedAndStoredWithoutAsking)
{
    Document *doc = OpenText("a.txt", "a");
    PickBlueOnYellow();
    ApplyWith({});
    editor->Action(701)->trigger();
    EXPECT_EQ(applyShown, 0);
    EXPECT_EQ(Text(doc), blue);
    EXPECT_EQ(Base(doc), yellow);
    EXPECT_EQ(Stored("FCOLOR").toInt(), Blue);
    EXPECT_EQ(Stored("BCOLOR").toInt(), Yellow);

    Restart();
    Document *next = editor->NewDocument();
    EXPECT_EQ(Text(next), blue) << "the colours survive a restart";
    EXPECT_EQ(Base(next), yellow);
}

TEST_F(AppearanceCommandsTest, ColoursForTheCurrentDocumentOnlyAreNotStored)
{
    OpenText("a.txt", "a");
    OpenText("b.txt", "b");
    Document *top = OpenText("c.txt", "c");
    PickBlueOnYellow();
    ApplyWith({ApplyForm::CurrentOnlyButton});
    editor->Action(701)->trigger();

    EXPECT_EQ(applyShown, 1);
    // The documents come in the order they were opened, so 0 and 1 are a.txt and b.txt, and the
    // top one is c.txt.
    const QList<Document *> docs = editor->Documents();
    EXPECT_NE(Text(docs[0]), blue);
    EXPECT_NE(Text(docs[1]), blue);
    EXPECT_EQ(Text(top), blue);
    EXPECT_FALSE(Stored("FCOLOR").isValid());
    EXPECT_FALSE(Stored("BCOLOR").isValid());
    EXPECT_EQ(Base(editor->NewDocument()), yellow) << "documents opened later take the new colours";
}

TEST_F(AppearanceCommandsTest, ColoursForAllOfThreeAreStoredAndCancelChangesNothing)
{
    OpenText("a.txt", "a");
    OpenText("b.txt", "b");
    OpenText("c.txt", "c");
    // Set before the cancelled run too, so that an unwanted question would be counted instead of
    // waiting for a user. The second run uses it again and answers with Enter alone, which means
    // all three documents.
    ApplyWith({});
    ColorForm::answer = [](ColorForm &form) { QTest::keyClick(&form, Qt::Key_Escape); };
    editor->Action(701)->trigger();
    EXPECT_EQ(applyShown, 0) << "a cancelled colour form asks nothing more";
    EXPECT_FALSE(Stored("FCOLOR").isValid());

    PickBlueOnYellow();
    editor->Action(701)->trigger();
    for (Document *doc : editor->Documents())
        EXPECT_EQ(Base(doc), yellow);
    EXPECT_EQ(Stored("FCOLOR").toInt(), Blue);
}

TEST_F(AppearanceCommandsTest, AFontAppliedToAllComesBackEqualAtTheNextStart)
{
    QFont chosen(QStringLiteral("DejaVu Sans Mono"));
    chosen.setPixelSize(17);
    chosen.setBold(true);
    chosen.setItalic(true);
    AppearanceCommands::pickFont = [&](QWidget *, QFont &font) {
        font = chosen;
        return true;
    };
    Document *first = OpenText("a.txt", "a");
    Document *second = OpenText("b.txt", "b");
    ApplyWith({});
    editor->Action(702)->trigger();

    EXPECT_EQ(first->Mle()->font(), chosen);
    EXPECT_EQ(second->Mle()->font(), chosen);
    // Only the length and the six zero bytes at the end are checked on the stored value itself;
    // the restart below shows that the font can be read back from it.
    EXPECT_EQ(Stored("WFONT").toByteArray().size(), 62);
    EXPECT_EQ(Stored("WFONT").toByteArray().right(6), QByteArray(6, '\0'));
    Restart();
    EXPECT_EQ(editor->DocumentFont(), chosen);
}

TEST_F(AppearanceCommandsTest, AFontWithoutDocumentsOrForSomeIsNotStored)
{
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPixelSize(21);
    AppearanceCommands::pickFont = [&](QWidget *, QFont &font) {
        font = chosen;
        return true;
    };
    // No document is open yet, so there is nothing to apply the font to. The NewDocument call
    // below leaves one open, and with b.txt there are two, which is why the second trigger does
    // ask.
    editor->Action(702)->trigger();
    EXPECT_FALSE(Stored("WFONT").isValid());
    EXPECT_EQ(editor->NewDocument()->Mle()->font(), chosen) << "new documents of this run take it";

    OpenText("b.txt", "b");
    ApplyWith({ApplyForm::CurrentOnlyButton});
    editor->Action(702)->trigger();
    EXPECT_EQ(applyShown, 1);
    EXPECT_FALSE(Stored("WFONT").isValid());

    AppearanceCommands::pickFont = [](QWidget *, QFont &) { return false; };
    const QFont before = editor->DocumentFont();
    editor->Action(702)->trigger();
    EXPECT_EQ(editor->DocumentFont(), before) << "a cancelled font dialog changes nothing";
    EXPECT_EQ(applyShown, 1);
}

} // namespace
