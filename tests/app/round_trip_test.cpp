#include "EditorFixture.h"

namespace
{

using RoundTripTest = EditorFixture;

// Every file that opens and is saved unchanged comes back byte for byte.
TEST_F(RoundTripTest, SavedUnchangedFilesKeepEveryByte)
{
    const QByteArray files[] = {
        QByteArray("Dear Bob,\r\n\r\n> quoted\r\nthanks\r\n"),
        QByteArray("no final line end\r\nlast"),
        QByteArray("unix\nlines\n"),
        QByteArray("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\r\n"),
        QByteArray("caf\xE9 na\xEFve \xA0nbsp\r\n"),
        QByteArray("nul\0inside\r\n\0", 14),
        QByteArray(),
    };
    int n = 0;
    for (const QByteArray &bytes : files) {
        const QString name = QStringLiteral("f%1.txt").arg(n++);
        Document *doc = Open(name, bytes);
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->Save(), 1);
        EXPECT_EQ(dir.Read(name), bytes) << name.toStdString();
        editor->MenuCommand(103);
    }
}

TEST_F(RoundTripTest, AFailedSaveKeepsTheOldFileAndTheDocumentModified)
{
    Document *doc = Open("keep.txt", "old text");
    doc->Mle()->AddString("new ");
    QDir(dir.Path("")).mkdir("target");
    // Saving onto a directory fails: the message names the file, the text stays, still modified.
    prompter.saveAsFiles = {dir.Path("target")};
    EXPECT_EQ(doc->SaveAs(), 0);
    ASSERT_FALSE(prompter.asked.isEmpty());
    EXPECT_EQ(prompter.asked.last().text, "Error 21 saving " + dir.Path("target"));
    EXPECT_EQ(doc->FileName(), dir.Path("keep.txt"));
    EXPECT_TRUE(doc->Mle()->GetModified());
    EXPECT_EQ(dir.Read("keep.txt"), "old text");
    EXPECT_EQ(doc->Mle()->AllText(), "new old text");
}

} // namespace
