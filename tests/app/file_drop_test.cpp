// Files dropped from a file manager onto the main window, as Qt delivers the drag and the drop.
#include "FakePrompter.h"
#include "TempDir.h"
#include "app/Editor.h"
#include "document/Document.h"
#include "edit/MleWindow.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMimeData>
#include <QUrl>
#include <cstdio>
#include <gtest/gtest.h>

namespace
{

// Drags the data over the widget and drops it there; answers whether the drag was accepted.
bool DragAndDrop(QWidget *target, QMimeData &data)
{
    const QPointF point(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

TEST(FileDropTest, DroppedFilesOpenAsOpenOpensThemAndOtherDragsAreRefused)
{
    TempDir dir;
    FakePrompter prompter;
    Editor editor(dir.Path("KIV.INI"));
    editor.show();
    const QString one = dir.Write("one.txt", "first\r\n");
    const QString two = dir.Write("two.txt", "second\n");

    QMimeData web;
    web.setUrls({QUrl("https://example.org/x.txt")});
    web.setText("just text");
    EXPECT_FALSE(DragAndDrop(editor.Desktop()->viewport(), web));
    EXPECT_TRUE(editor.Documents().isEmpty());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)});
    EXPECT_TRUE(DragAndDrop(editor.Desktop()->viewport(), files));
    const QList<Document *> docs = editor.Documents();
    ASSERT_EQ(docs.size(), 2);
    EXPECT_EQ(docs[0]->FileName(), one);
    EXPECT_EQ(docs[1]->FileName(), two);
    EXPECT_EQ(editor.RecentFileList().At(0), two.toStdString());
    EXPECT_TRUE(prompter.asked.isEmpty());

    // A name that is not UTF-8 opens the file of those very bytes.
    const std::string latin = QFile::encodeName(dir.Path("")).toStdString() + "/r\xE9ponse.txt";
    {
        std::FILE *f = std::fopen(latin.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("merci\n", f);
        std::fclose(f);
    }
    QMimeData latinFile;
    latinFile.setUrls({QUrl("file://" + QString::fromLatin1(QByteArray::fromStdString(latin).toPercentEncoding("/")))});
    EXPECT_TRUE(DragAndDrop(editor.Desktop()->viewport(), latinFile));
    ASSERT_EQ(editor.Documents().size(), 3);
    EXPECT_EQ(editor.Documents().back()->Mle()->AllText(), "merci\n");
    editor.Documents().back()->Mle()->SetModified(false);
    EXPECT_TRUE(prompter.asked.isEmpty());

    // A missing file is reported as Open reports it, and ends the drop there.
    QMimeData missing;
    missing.setUrls({QUrl::fromLocalFile(dir.Path("gone.txt")), QUrl::fromLocalFile(one)});
    EXPECT_TRUE(DragAndDrop(&editor, missing));
    EXPECT_EQ(editor.Documents().size(), 3);
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_TRUE(prompter.asked[0].text.contains(dir.Path("gone.txt")))
        << prompter.asked[0].text.toStdString();
}

} // namespace
