/*
 * Drives the print options form through its own widgets with simulated clicks and keys, then
 * compares the PrintOptions value the form was given. The fixture owns that value and the form
 * works on it directly: opening sets its source, accepting stores the choices, and Escape or
 * Cancel leaves it alone. A test that needs starting values must set them before Show, which
 * builds the form; the control helpers work only after it.
 */
#include "FakePrompter.h"
#include "QtPrint.h"
#include "print/PrintForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace
{

using kiv::PrintOptions;

class PrintFormTest : public ::testing::Test
{
  protected:
    void Show(bool hasSelection)
    {
        // A second Show in one test replaces the form, so widget pointers taken from the earlier
        // one must not be used afterwards.
        form = std::make_unique<PrintForm>(nullptr, options, hasSelection);
        form->show();
        QApplication::processEvents();
    }
    // Controls carry their decimal number as object name. findChild gives null unless both the
    // name and the type W match.
    template <class W> W *Control(int id) const { return form->findChild<W *>(QString::number(id)); }
    QSpinBox *Field(int id) const { return Control<QSpinBox>(id); }
    // Replaces a field's number by typing, as a user does.
    void Type(int id, const char *text) const
    {
        QSpinBox *field = Field(id);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    void Press(Qt::Key key) const
    {
        // When no child has the focus, the key goes to the form itself.
        QTest::keyClick(form->focusWidget() ? form->focusWidget() : form.get(), key);
    }

    FakePrompter prompter;
    PrintOptions options;
    // Declared last so that it is destroyed first, while the options it refers to still exist.
    std::unique_ptr<PrintForm> form;
};

TEST_F(PrintFormTest, OpensWithTheRecordAndTheRanges)
{
    options = {1, 1, 1, 3, 60, 2, 72};
    Show(false);
    EXPECT_EQ(form->windowTitle(), "Print File Options");
    // The port buttons count up from 351, so the stored port 1 checks 351 + 1 = 352.
    EXPECT_TRUE(Control<QRadioButton>(352)->isChecked()) << "Lpt 2";
    EXPECT_EQ(Control<QRadioButton>(351)->text(), "Lpt &1");
    EXPECT_TRUE(Control<QCheckBox>(PrintForm::NumberBox)->isChecked());
    struct {
        int id;
        int value;
        int maximum;
    } fields[] = {{356, 3, 100}, {357, 60, 255}, {358, 2, 100}, {359, 72, 255}};
    for (const auto &f : fields) {
        EXPECT_EQ(Field(f.id)->value(), f.value) << f.id;
        EXPECT_EQ(Field(f.id)->minimum(), 0) << f.id;
        EXPECT_EQ(Field(f.id)->maximum(), f.maximum) << f.id;
    }
}

TEST_F(PrintFormTest, SourceFollowsTheSelectionEveryTime)
{
    options.source = 1; // as stored by the last print of a block
    Show(false);
    EXPECT_EQ(options.source, 0);
    EXPECT_TRUE(Control<QRadioButton>(PrintForm::AllButton)->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(PrintForm::BlockButton)->isEnabled())
        << "no selection: Source is disabled";

    // The stored value is again the opposite of what the selection calls for, so a form that
    // merely kept it would fail.
    options.source = 0;
    Show(true);
    EXPECT_EQ(options.source, 1);
    EXPECT_TRUE(Control<QRadioButton>(PrintForm::BlockButton)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(PrintForm::AllButton)->isEnabled());
}

TEST_F(PrintFormTest, EnterTakesWhatWasChosenAndTyped)
{
    Show(true);
    QTest::mouseClick(Control<QRadioButton>(353), Qt::LeftButton);
    QTest::mouseClick(Control<QRadioButton>(PrintForm::AllButton), Qt::LeftButton);
    Control<QCheckBox>(PrintForm::NumberBox)->setFocus();
    Press(Qt::Key_Space);
    Type(PrintForm::TopField, "5");
    Type(PrintForm::LengthField, "72");
    Type(PrintForm::LeftField, "4");
    Type(PrintForm::WidthField, "0");
    Press(Qt::Key_Return); // in the Width field: the default button, OK

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // Opening with a selection had set source to 1; the click on All brings it back to 0. Port 2
    // comes from button 353.
    EXPECT_EQ(options, (PrintOptions{2, 0, 1, 5, 72, 4, 0}));
}

TEST_F(PrintFormTest, EscapeAndCancelLeaveTheRecordAsItWas)
{
    // Source must be 0 here: opening without a selection resets a 1, which would change the record
    // before anything was cancelled.
    options = {1, 0, 0, 3, 60, 2, 72};
    for (bool escape : {true, false}) {
        Show(false);
        QTest::mouseClick(Control<QRadioButton>(351), Qt::LeftButton);
        Type(PrintForm::TopField, "9");
        if (escape)
            Press(Qt::Key_Escape);
        else
            Control<QPushButton>(PrintForm::CancelButton)->click();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(options, (PrintOptions{1, 0, 0, 3, 60, 2, 72})) << (escape ? "Escape" : "Cancel");
    }
}

TEST_F(PrintFormTest, HelpSaysWhatTheFieldsDo)
{
    Show(false);
    Control<QPushButton>(PrintForm::HelpButton)->click();
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].title, "Help");
    for (const char *word : {"LPT1", "Block", "Top", "Length", "Left", "Width", "Number the lines"})
        EXPECT_TRUE(prompter.asked[0].text.contains(word)) << word;
    EXPECT_TRUE(form->isVisible()) << "help leaves the form open";
}

} // namespace
