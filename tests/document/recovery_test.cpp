// The recovery record of a document as the user makes it, and the start-up offer that gives it
// back: the editor's own folder in $XDG_STATE_HOME (a temporary one for the test run).
#include "EditorFixture.h"
#include "document/RecoveryKeeper.h"
#include "document/RecoveryOffer.h"
#include "document/RecoveryRecord.h"
#include "platform/RecoveryFolder.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace
{

class RecoveryTest : public EditorFixture
{
  protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        QDir(Folder()).removeRecursively();
    }
    static QString Folder() { return QString::fromStdString(kiv::RecoveryDirectory()); }
    static QStringList Records()
    {
        return QDir(Folder()).entryList({QStringLiteral("rec-*"), QStringLiteral("bak-*")}, QDir::Files);
    }
    static QStringList Discarded()
    {
        return QDir(QString::fromStdString(kiv::DiscardedDirectory())).entryList(QDir::Files);
    }
    // Types at the end of the text as the user does, and lets the record be written.
    static void TypeAtEnd(Document *doc, const QString &keys)
    {
        while (doc->Mle()->IsLoading())
            QApplication::processEvents();
        doc->Mle()->setFocus();
        doc->Mle()->SetCursorPosition(doc->Mle()->GetNumChars());
        TypeText(doc->Mle(), keys);
        QApplication::processEvents();
    }
    // What a crash leaves: the record as it is on disk, taken before the document goes.
    static QByteArray RecordBytes()
    {
        QFile f(Folder() + Records().value(0));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void PutRecord(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(Folder());
        QFile f(Folder() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Closes every document without saving, as after a crash nothing of them is left.
    void CloseWithoutSaving()
    {
        for (Document *d : editor->Documents()) {
            d->Mle()->SetModified(false);
            d->SetDirty(false);
            d->close();
        }
        // Closed documents are deleted later; a crash leaves none of them behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

TEST_F(RecoveryTest, TypingKeepsAPrivateRecordThatGoesOnSave)
{
    Document *doc = Open("mail.txt", "Dear Bob,\n");
    EXPECT_TRUE(Records().isEmpty()) << "no record without a change";
    TypeAtEnd(doc, "thanks");
    ASSERT_EQ(Records().size(), 1);
    struct stat st {
    };
    ASSERT_EQ(::stat((Folder() + Records()[0]).toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(Folder().toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    editor->Action(105)->trigger(); // Save
    EXPECT_EQ(dir.Read("mail.txt"), "Dear Bob,\nthanks");
    EXPECT_TRUE(Records().isEmpty()) << "saved";
    TypeAtEnd(doc, "!");
    EXPECT_EQ(Records().size(), 1) << "a new change after the save";
    doc->Mle()->Undo();
    QApplication::processEvents();
    EXPECT_TRUE(Records().isEmpty()) << "back to the saved text";
}

TEST_F(RecoveryTest, ClosingWithoutSavingRemovesTheRecord)
{
    Document *doc = Open("mail.txt", "Dear Bob,\n");
    TypeAtEnd(doc, "x");
    ASSERT_EQ(Records().size(), 1);
    prompter.answers = {Prompter::Answer::No};
    doc->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the document goes later
    QApplication::processEvents();
    EXPECT_TRUE(Records().isEmpty());
}

// A crash after typing: the record brings back the text, in the file's own encoding, line ends and
// held characters, without touching the file; saving it gives the bytes saving before would have.
TEST_F(RecoveryTest, YesGivesTheTextBackAsAnUnsavedChangeThatSavesToTheSameBytes)
{
    const QByteArray original("caf\xe9\r\nlone\rCR\r\n"); // Latin-1, CR LF, a lone CR
    for (const bool bigEnoughForEditsOnly : {false, true}) {
        SCOPED_TRACE(bigEnoughForEditsOnly ? "edits over the file" : "full copy");
        QByteArray bytes = original;
        if (bigEnoughForEditsOnly)
            bytes += QByteArray(1100 * 1024, 'a') + "\r\n";
        Document *doc = Open("mail.txt", bytes);
        TypeAtEnd(doc, QStringLiteral("Gr\u00FC\u00DFe"));
        QApplication::processEvents();
        const QByteArray record = RecordBytes();
        ASSERT_FALSE(record.isEmpty());
        editor->Action(105)->trigger();
        const QByteArray expected = dir.Read("mail.txt");
        EXPECT_TRUE(expected.endsWith("Gr\xfc\xdf"
                                      "e"))
            << "still Latin-1";
        // The crash: the file as it was, the record left behind, no document.
        dir.Write("mail.txt", bytes);
        CloseWithoutSaving();
        PutRecord(QStringLiteral("rec-abcdef.kivrec"), record);

        Document *again = Open("mail.txt", bytes);
        prompter.asked.clear();
        prompter.answers = {Prompter::Answer::Yes};
        RecoveryOffer::Run(*editor);
        ASSERT_EQ(prompter.asked.size(), 1);
        EXPECT_EQ(prompter.asked[0].title, "Recover");
        EXPECT_TRUE(prompter.asked[0].text.contains("mail.txt")) << qPrintable(prompter.asked[0].text);
        EXPECT_FALSE(prompter.asked[0].text.contains("changed on disk"));
        ASSERT_EQ(editor->Documents().size(), 1) << "the open document takes the text";
        EXPECT_TRUE(again->Mle()->GetModified());
        EXPECT_EQ(dir.Read("mail.txt"), bytes) << "the file is not touched";
        ASSERT_EQ(Records().size(), 1) << "the recovered text has a record of its own";
        EXPECT_NE(Records()[0], "rec-abcdef.kivrec");
        editor->Action(105)->trigger();
        EXPECT_EQ(dir.Read("mail.txt"), expected);
        EXPECT_TRUE(Records().isEmpty());
        CloseWithoutSaving();
    }
}

// A paste too big for the journal (a Replace All over the whole text is another): until a full
// copy is in place the record gives back the text as it was before the paste, never a mix of the
// two, and soon after it gives back everything, the keys typed after the paste too.
TEST_F(RecoveryTest, AnEditTooBigForTheJournalIsKeptByAFullCopy)
{
    const QByteArray bytes = QByteArray(1100 * 1024, 'a') + "\n"; // big: the journal applies to the file
    Document *doc = Open("big.txt", bytes);
    TypeAtEnd(doc, "x");
    const QString pasted(RecoveryKeeper::kLargestJournalled + 1, QLatin1Char('b'));
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(doc->Mle(), Qt::Key_Insert, Qt::ShiftModifier);
    TypeAtEnd(doc, "y");
    const std::u16string before = QString::fromLatin1(bytes + "x").toStdU16String();
    const std::u16string after = doc->Mle()->AllText().toStdU16String();
    ASSERT_EQ(after, before + pasted.toStdU16String() + u"y");
    const auto replayed = [&] {
        const QByteArray record = RecordBytes();
        const kiv::ParsedRecord parsed = kiv::RecoveryRecord::Parse(
            std::string_view(record.constData(), static_cast<size_t>(record.size())));
        std::u16string text = QString::fromLatin1(bytes).toStdU16String();
        if (parsed.status != kiv::ParsedRecord::Status::Complete ||
            !kiv::RecoveryRecord::Replay(parsed, text))
            return std::u16string(u"(cannot be read)");
        return text;
    };
    const std::u16string first = replayed();
    EXPECT_TRUE(first == before || first == after) << "a mix of " << first.size() << " characters";
    for (int waited = 0; replayed() != after && waited < 100; ++waited)
        QTest::qWait(100);
    EXPECT_TRUE(replayed() == after) << "the record never caught up with the paste";
    CloseWithoutSaving();
}

TEST_F(RecoveryTest, ANewDocumentComesBackAndTheBoxSaysWhenTheFileChanged)
{
    Document *doc = editor->NewDocument();
    TypeAtEnd(doc, "draft");
    const QByteArray untitled = RecordBytes();
    CloseWithoutSaving();
    doc = Open("mail.txt", "Dear Bob,\n");
    TypeAtEnd(doc, "hello");
    const QByteArray changed = RecordBytes();
    CloseWithoutSaving();
    PutRecord(QStringLiteral("rec-aaaaaa.kivrec"), untitled);
    PutRecord(QStringLiteral("rec-bbbbbb.kivrec"), changed);
    QTest::qWait(1100); // a later modification time
    dir.Write("mail.txt", "Dear Bob,\nchanged elsewhere\n");

    prompter.answers = {Prompter::Answer::Yes, Prompter::Answer::Yes};
    RecoveryOffer::Run(*editor);
    ASSERT_EQ(prompter.asked.size(), 2);
    QStringList texts;
    for (const auto &a : prompter.asked)
        texts << a.text;
    EXPECT_TRUE(texts.filter("new document").size() == 1) << qPrintable(texts.join("\n"));
    EXPECT_TRUE(texts.filter("changed on disk").size() == 1) << qPrintable(texts.join("\n"));
    QStringList recovered;
    for (Document *d : editor->Documents())
        recovered << d->Mle()->AllText();
    recovered.sort();
    EXPECT_EQ(recovered, (QStringList{"Dear Bob,\nhello", "draft"}));
    EXPECT_EQ(dir.Read("mail.txt"), "Dear Bob,\nchanged elsewhere\n");
    CloseWithoutSaving();
}

TEST_F(RecoveryTest, NoPutsTheRecordAsideAndSaysWhere)
{
    Document *doc = Open("mail.txt", "Dear Bob,\n");
    TypeAtEnd(doc, "x");
    const QByteArray record = RecordBytes();
    CloseWithoutSaving();
    PutRecord(QStringLiteral("rec-abcdef.kivrec"), record);
    prompter.answers = {Prompter::Answer::No};
    RecoveryOffer::Run(*editor);
    ASSERT_EQ(prompter.asked.size(), 2);
    EXPECT_TRUE(prompter.asked[1].text.contains(QString::fromStdString(kiv::DiscardedDirectory())))
        << qPrintable(prompter.asked[1].text);
    EXPECT_TRUE(Records().isEmpty());
    EXPECT_EQ(Discarded(), QStringList{"rec-abcdef.kivrec"});
    EXPECT_TRUE(editor->Documents().isEmpty());
    // Cancel leaves a record for the next start.
    PutRecord(QStringLiteral("rec-123456.kivrec"), record);
    prompter.answers = {Prompter::Answer::Cancel};
    RecoveryOffer::Run(*editor);
    EXPECT_EQ(Records(), QStringList{"rec-123456.kivrec"});
}

TEST_F(RecoveryTest, DamagedRecordsAreReportedAndPutAside)
{
    Document *doc = Open("mail.txt", "Dear Bob,\n");
    TypeAtEnd(doc, "x");
    const QByteArray good = RecordBytes();
    CloseWithoutSaving();
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"rec-trunc1.kivrec", good.left(20)},
        {"rec-random.kivrec", QByteArray("\x8f\x01zz\xff\xfe random bytes \x00\x13", 22)},
        {"rec-empty0.kivrec", QByteArray()},
    };
    for (const auto &c : cases)
        PutRecord(QString::fromLatin1(c.name), c.bytes);
    RecoveryOffer::Run(*editor);
    ASSERT_EQ(prompter.asked.size(), 3);
    for (const auto &a : prompter.asked) {
        EXPECT_EQ(a.title, "Error");
        EXPECT_TRUE(a.text.contains("cannot be read")) << qPrintable(a.text);
        EXPECT_TRUE(a.text.contains(QString::fromStdString(kiv::DiscardedDirectory()))) << qPrintable(a.text);
    }
    EXPECT_TRUE(Records().isEmpty());
    EXPECT_EQ(Discarded().size(), 3);
    EXPECT_TRUE(editor->Documents().isEmpty());
}

} // namespace
