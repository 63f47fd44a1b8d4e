#include "app/Editor.h"
#include "app/MenuTable.h"
#include "document/Document.h"
#include "edit/MleWindow.h"
#include "FakePrompter.h"
#include "TempDir.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor = new Editor(dir.Path("KIV.INI"));
        editor->show();
        QApplication::processEvents();
    }
    void TearDown() override { delete editor; }

    Document *Open(const QString &name, const QByteArray &bytes, bool readOnly = false)
    {
        return editor->OpenDocument(dir.Write(name, bytes), readOnly);
    }

    TempDir dir;
    FakePrompter prompter;
    Editor *editor = nullptr;
};

TEST_F(EditorTest, CaptionFollowsTheActiveDocument)
{
    Document *doc = Open("REPLY.TXT", "hello\r\n", true);
    ASSERT_NE(doc, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(doc->windowTitle(), "REPLY.TXT (Read Only)");
    EXPECT_EQ(editor->windowTitle(), "Kivet Editor v0.99C - REPLY.TXT (Read Only)");
    EXPECT_EQ(doc->Mle()->AllText(), "hello\n");
    EXPECT_TRUE(doc->isVisible());
    EXPECT_GT(doc->Mle()->height(), 10);
}

} // namespace

namespace {
TEST(EditorStartTest, DocumentsOpenedBeforeTheWindowShowsAreShownWithIt)
{
    TempDir dir;
    FakePrompter prompter;
    auto *editor = new Editor(dir.Path("KIV.INI"));
    Document *a = editor->OpenDocument(dir.Write("a.txt", "one"), false);
    Document *b = editor->OpenDocument(dir.Write("b.txt", "two"), true);
    ASSERT_TRUE(a && b);
    editor->show();
    QApplication::processEvents();
    EXPECT_EQ(editor->windowTitle(), "Kivet Editor v0.99C - b.txt (Read Only)");
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(editor->TopDocument(), b);
    EXPECT_GT(b->Mle()->height(), 10);
    delete editor;
}
} // namespace
