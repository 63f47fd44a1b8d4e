/*
 * Runs a file-exists form through a table of cases: each one shows it with a stored separator, may
 * click a radio button, clicks a push button, then checks the form's result and the separator left
 * in the caller's variable.
 */
#include "QtPrint.h"
#include "ui/FileExistsForm.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

template <typename T> T *Control(QWidget &form, int id)
{
    return form.findChild<T *>(QString::number(id));
}

TEST(FileExistsFormTest, ShowsTheStoredSeparatorAndReturnsTheButtonAndTheChoice)
{
    struct Case {
        int stored;
        int clickRadio; // 0: none
        int button;
        int separator;
    } cases[] = {{1, 0, 5102, 1}, {0, 704, 701, 1}, {1, 703, 2, 0}, {2, 0, 5102, 2}};
    for (const auto &c : cases) {
        int separator = c.stored;
        // The form writes its choice back into this local: the second case starts at 0, so 703 is
        // checked, and clicking 704 leaves 1 here.
        FileExistsForm form(nullptr, separator);
        EXPECT_EQ(form.windowTitle(), "Write-to file exists ...");
        EXPECT_TRUE(Control<QRadioButton>(form, 703 + c.stored)->isChecked());
        EXPECT_FALSE(Control<QRadioButton>(form, 705)->isEnabled());
        EXPECT_EQ(Control<QRadioButton>(form, 705)->text(), "&User-defined header");
        EXPECT_TRUE(Control<QPushButton>(form, 5102)->isDefault());
        form.show();
        if (c.clickRadio)
            Control<QRadioButton>(form, c.clickRadio)->click();
        Control<QPushButton>(form, c.button)->click();
        const int result = form.result();
        EXPECT_EQ(result, c.button);
        EXPECT_EQ(separator, c.separator);
    }
}

} // namespace
