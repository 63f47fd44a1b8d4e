/*
 * Checks the form that asks which open documents a change should go to. Run installs a hook that
 * clicks buttons and ends with a key; the tests then compare the returned bool, onlyMarked and the
 * marks left on the documents. With a single document the form must not open at all.
 */
#include "CommandFixture.h"
#include "layout/ApplyForm.h"

#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

namespace
{

class ApplyFormTest : public CommandFixture
{
  protected:
    void TearDown() override
    {
        ApplyForm::answer = nullptr;
        CommandFixture::TearDown();
    }
    QList<Document *> OpenDocuments(int count)
    {
        for (int i = 0; i < count; ++i)
            OpenText(QStringLiteral("doc%1.txt").arg(i), "text");
        return editor->Documents();
    }
    // Runs the form; the buttons are clicked in order, then Enter (OK) or Escape.
    bool Run(QList<int> buttons, Qt::Key end = Qt::Key_Return)
    {
        // Reset for each run, so shown tells whether this run opened the form. The selection is
        // counted before any button is clicked, as the form itself set it up.
        shown = 0;
        ApplyForm::answer = [this, buttons, end](ApplyForm &form) {
            ++shown;
            auto *list = form.findChild<QListWidget *>("401");
            initiallySelected = list->selectedItems().size();
            for (int id : buttons)
                form.findChild<QPushButton *>(QString::number(id))->click();
            // The key goes to the widget that has the focus, as a real one would, and to the form
            // only if there is none.
            QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, end);
        };
        return ApplyForm::Run(editor, editor->Documents(), editor->TopDocument(), onlyMarked);
    }
    QList<bool> Marks() const
    {
        QList<bool> marks;
        for (Document *doc : editor->Documents())
            marks << doc->ApplyMark();
        return marks;
    }

    int shown = 0;
    int initiallySelected = 0;
    // Starts as true, so the test with one document proves that Run really sets it to false.
    bool onlyMarked = true;
};

TEST_F(ApplyFormTest, OneDocumentIsNotAskedAbout)
{
    OpenDocuments(1);
    EXPECT_TRUE(Run({}));
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(onlyMarked);
}

TEST_F(ApplyFormTest, TwoDocumentsStartSelectedAndOkGoesToAll)
{
    OpenDocuments(2);
    EXPECT_TRUE(Run({}));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(initiallySelected, 2);
    EXPECT_FALSE(onlyMarked);
    EXPECT_EQ(Marks(), (QList<bool>{true, true}));
}

TEST_F(ApplyFormTest, ThreeDocumentsAndTheChoiceButtons)
{
    const QList<Document *> docs = OpenDocuments(3);
    // Makes the middle document current, so that marking the first or the last by mistake would
    // show.
    editor->Desktop()->setActiveSubWindow(docs[1]);
    struct Case {
        const char *name;
        QList<int> buttons;
        bool onlyMarked;
        QList<bool> marks;
    } cases[] = {
        {"CurrentOnly", {ApplyForm::CurrentOnlyButton}, true, {false, true, false}},
        {"DeselectAll", {ApplyForm::DeselectAllButton}, true, {false, false, false}},
        {"SelectAllAgain",
         {ApplyForm::DeselectAllButton, ApplyForm::SelectAllButton},
         false,
         {true, true, true}},
    };
    // Deselecting everything still returns true, with onlyMarked set and no marks; selecting all
    // again turns onlyMarked back to false.
    for (const Case &c : cases) {
        EXPECT_TRUE(Run(c.buttons)) << c.name;
        EXPECT_EQ(onlyMarked, c.onlyMarked) << c.name;
        EXPECT_EQ(Marks(), c.marks) << c.name;
    }
    EXPECT_FALSE(Run({ApplyForm::CurrentOnlyButton}, Qt::Key_Escape)) << "Escape: do not go";
}

} // namespace
