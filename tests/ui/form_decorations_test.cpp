/*
 * Checks the window frame that FormDecorations gives to dialogs once it is installed on the
 * application. Each test builds a dialog over a visible owner window and passes it to
 * ExpectDialogFrame, which shows it and compares the flags of the widget and of its native window.
 * The tests then look at the size limits, which are equal for a plain form and differ for a dialog
 * with a size grip.
 */
#include "ui/FormDecorations.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace
{

class FormDecorationsTest : public ::testing::Test
{
  protected:
    // Runs once, before the first test of the suite. The QApplication must exist by then, since
    // qApp is dereferenced here.
    static void SetUpTestSuite() { FormDecorations::Install(*qApp); }
    void SetUp() override { owner.show(); }

    // What the window system is told when the dialog is shown.
    static void ExpectDialogFrame(QWidget &dialog, const char *what)
    {
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.windowFlags(), FormDecorations::Flags) << what;
        // A widget has no window handle before its native window is created, hence the show()
        // above. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(dialog.windowHandle(), nullptr) << what;
        const Qt::WindowFlags told = dialog.windowHandle()->flags();
        EXPECT_TRUE(told & Qt::WindowTitleHint) << what;
        EXPECT_TRUE(told & Qt::WindowCloseButtonHint) << what;
        EXPECT_FALSE(told & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << what;
        EXPECT_FALSE(told & Qt::WindowSystemMenuHint) << what;
    }

    QWidget owner;
};

TEST_F(FormDecorationsTest, FormsGetATitleAndACloseButtonOnlyAndKeepTheirSize)
{
    QDialog form(&owner);
    auto *layout = new QVBoxLayout(&form);
    // The form is the parent of the layout and the field and deletes them, so nothing is freed by
    // hand.
    layout->addWidget(new QLineEdit(&form));
    ExpectDialogFrame(form, "a form");
    EXPECT_EQ(form.minimumSize(), form.size()) << "a form that cannot change its size cannot be maximized";
    EXPECT_EQ(form.maximumSize(), form.size());

    // Shown a second time, it opens as it was.
    const QSize size = form.size();
    // Showing the form again must neither change its flags nor let its size drift.
    form.hide();
    ExpectDialogFrame(form, "a form shown again");
    EXPECT_EQ(form.size(), size);
}

TEST_F(FormDecorationsTest, MessageBoxesAreFramedAsForms)
{
    QMessageBox box(QMessageBox::Information, "Search", "Search string not found", QMessageBox::Ok, &owner);
    ExpectDialogFrame(box, "a message box");
}

TEST_F(FormDecorationsTest, ADialogWithASizeGripStaysResizable)
{
    QDialog dialog(&owner);
    // Set before the first show, because the frame and the size limits are checked right after it.
    // The flags are the same as for a form; only the size stays free.
    dialog.setSizeGripEnabled(true);
    (new QVBoxLayout(&dialog))->addWidget(new QLineEdit(&dialog));
    ExpectDialogFrame(dialog, "a resizable dialog");
    EXPECT_NE(dialog.minimumSize(), dialog.maximumSize());
}

} // namespace
