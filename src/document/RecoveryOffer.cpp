#include "document/RecoveryOffer.h"

#include "document/Document.h"
#include "document/OrphanRecord.h"
#include "document/RecoveryRecord.h"
#include "platform/InPlaceBackup.h"
#include "platform/QtFileName.h"
#include "platform/RecoveryFolder.h"
#include "ui/Prompter.h"
#include "ui/Workspace.h"

#include <QDateTime>
#include <QLocale>

#include <sys/stat.h>

namespace
{

// What a record or backup gives back, ready for a document.
struct Recovered {
    std::string path; // empty for a new document
    QString title;
    QString text;
    kiv::RecordOrigin format;
    bool fileChanged = false;
};

QString Name(const std::string &path)
{
    return kiv::FileNameToQString(path);
}

QString FromUnits(const std::u16string &text)
{
    // Not QString::fromStdU16String, which would drop a leading U+FEFF.
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}

// Whether the file at the path is no longer the bytes the origin names: by size, and by time
// unless the bytes turn out the same.
bool ChangedOnDisk(const kiv::RecordOrigin &origin)
{
    struct stat st {
    };
    if (origin.path.empty() || ::stat(origin.path.c_str(), &st) != 0)
        return false;
    const int64_t modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (static_cast<uint64_t>(st.st_size) != origin.size)
        return true;
    std::string bytes;
    return modified != origin.modifiedNs &&
           (kiv::ReadWholeFile(origin.path, bytes) != 0 || kiv::DigestOf(bytes) != origin.digest);
}

// The text of a record, or the reason it cannot be given back.
std::optional<Recovered> FromRecord(const kiv::OrphanRecord &orphan, QString &problem)
{
    const kiv::ParsedRecord record = kiv::RecoveryRecord::Parse(orphan.Bytes());
    if (record.status == kiv::ParsedRecord::Status::Damaged) {
        problem = QString::fromStdString(record.problem);
        return std::nullopt;
    }
    Recovered out;
    out.path = record.origin.path;
    out.title = QString::fromStdString(record.origin.title);
    out.format = record.origin;
    out.fileChanged = ChangedOnDisk(record.origin);
    std::u16string text;
    if (!record.hasFullCopy && !record.origin.path.empty()) {
        // Only edits: they apply to the file as it was, so it must still be those bytes.
        std::string bytes;
        if (kiv::ReadWholeFile(record.origin.path, bytes) != 0 ||
            kiv::DigestOf(bytes) != record.origin.digest) {
            problem =
                QStringLiteral("it holds changes to %1 as it was, and the file has changed or gone since")
                    .arg(Name(record.origin.path));
            return std::nullopt;
        }
        text = kiv::DecodeText(bytes).text;
    }
    if (!kiv::RecoveryRecord::Replay(record, text)) {
        problem = QStringLiteral("an edit in it does not fit its text");
        return std::nullopt;
    }
    out.text = FromUnits(text);
    return out;
}

std::optional<Recovered> FromBackup(const kiv::OrphanRecord &orphan)
{
    const kiv::InPlaceBackup::Contents backup = kiv::InPlaceBackup::Parse(orphan.Bytes());
    if (!backup.complete)
        return std::nullopt;
    Recovered out;
    out.path = backup.path;
    const kiv::DecodedText decoded = kiv::DecodeText(backup.bytes);
    out.text = FromUnits(decoded.text);
    out.format.encoding = decoded.encoding;
    out.format.lineEnd = decoded.lineEnd;
    out.format.byteOrderMark = decoded.byteOrderMark;
    return out;
}

QString Question(const kiv::OrphanRecord &orphan, const Recovered &found)
{
    const QString when =
        QLocale().toString(QDateTime::fromSecsSinceEpoch(orphan.Modified()), QLocale::LongFormat);
    const QString size = QStringLiteral("%1 characters").arg(found.text.size());
    QString text;
    if (orphan.IsBackup())
        text = QStringLiteral("A save of %1 was cut short on %2, so the file may be torn. Its text from "
                              "before that save was kept (%3).")
                   .arg(Name(found.path), when, size);
    else if (found.path.empty())
        text = QStringLiteral("The unsaved text of a new document (%1) was kept when the editor ended. "
                              "Last change: %2; it holds %3.")
                   .arg(found.title, when, size);
    else
        text = QStringLiteral("The unsaved text of %1 was kept when the editor ended. Last change: %2; "
                              "it holds %3.")
                   .arg(Name(found.path), when, size);
    if (found.fileChanged)
        text += QStringLiteral("\n\nThe file changed on disk after this record was made.");
    return text + QStringLiteral("\n\nDo you want to recover it? (No puts it aside in %1 for 7 days.)")
                      .arg(Name(kiv::DiscardedDirectory()));
}

// The document that takes the text: the file's own when it is open unchanged, else a new one.
Document *Target(Workspace &workspace, const Recovered &found)
{
    if (!found.path.empty()) {
        for (Document *doc : workspace.Documents())
            if (!doc->IsUntitled() && !doc->IsReadOnlyView() && !doc->IsDirty() &&
                kiv::FileNameFromQString(doc->FileName()) == found.path)
                return doc;
        if (kiv::FileExists(found.path))
            if (Document *doc = workspace.OpenDocument(Name(found.path), false))
                return doc;
    }
    return Document::CreateUntitled(&workspace, workspace.ViewMode() & 1);
}

// Moves the record to discarded/ and says where; a damaged one in the error box.
void PutAside(QWidget &owner, kiv::OrphanRecord &orphan, const QString &what, bool damaged)
{
    std::string error;
    const std::string moved = orphan.Discard(error);
    const QString text =
        moved.empty()
            ? QStringLiteral("%1 Moving it aside failed: %2").arg(what, QString::fromStdString(error))
            : QStringLiteral("%1 It was moved to %2 and is kept there for 7 days.").arg(what, Name(moved));
    if (damaged || moved.empty())
        Prompter::FileError(&owner, text);
    else
        Prompter::Current().Ask(&owner, QStringLiteral("Recover"), text, Prompter::Buttons::Ok,
                                Prompter::Icon::Information);
}

} // namespace

void RecoveryOffer::Run(Workspace &workspace)
{
    kiv::PruneDiscarded(::time(nullptr));
    if (!kiv::PrepareRecoveryDirectory().empty())
        return; // nothing of ours can be there; the documents report it when they keep records
    for (kiv::OrphanRecord &orphan : kiv::OrphanRecord::ClaimAll(kiv::RecoveryDirectory())) {
        QString problem;
        const std::optional<Recovered> found =
            orphan.IsBackup() ? FromBackup(orphan) : FromRecord(orphan, problem);
        if (!found) {
            if (orphan.IsBackup()) // cut short before its save began: the file was never touched
                orphan.Remove();
            else
                PutAside(workspace.Window(), orphan,
                         QStringLiteral("The recovery record %1 cannot be read: %2.")
                             .arg(Name(orphan.Path()), problem),
                         true);
            continue;
        }
        switch (Prompter::Current().Ask(&workspace.Window(), QStringLiteral("Recover"),
                                        Question(orphan, *found), Prompter::Buttons::YesNoCancel,
                                        Prompter::Icon::Question)) {
        case Prompter::Answer::Yes: {
            Document *doc = Target(workspace, *found);
            doc->TakeRecoveredText(found->text, found->format);
            orphan.Remove();
            break;
        }
        case Prompter::Answer::No:
            PutAside(workspace.Window(), orphan, QStringLiteral("The text was not recovered."), false);
            break;
        default:
            break; // offered again at the next start
        }
    }
}
