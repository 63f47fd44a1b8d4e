#pragma once
// Keeps the recovery record of one document while it has unsaved changes: each edit goes to the
// record's journal at once and reaches the disk within half a second. A small text's record starts
// with a full copy; a big one's journal applies to the file's bytes until a full copy, written on a
// thread of its own once typing pauses, frees it from the file. A long journal is replaced by a
// full copy the same way, and so is an edit too big to journal (a Replace All over the whole
// text): the record keeps the text before it until the copy, begun at the next sync, is in place.
// The record goes when the text is saved, when it is no longer
// changed, and when the document closes.
#include "document/RecoveryJournal.h"
#include "document/RecoveryRecord.h"

#include <QObject>

class EditFeed;
class MleWindow;
class QTimer;

class RecoveryKeeper final : public QObject
{
    Q_OBJECT
  public:
    // A document whose text is the origin's file text (or a new, empty one: origin without a path).
    RecoveryKeeper(MleWindow *mle, kiv::RecordOrigin origin, QObject *parent);
    ~RecoveryKeeper() override;

    // The text was saved as the origin says: the record goes, later edits apply to those bytes.
    void Saved(kiv::RecordOrigin origin);
    // The control's text no longer is the origin's file text (it was recovered, to be saved in
    // the format's encoding, line ends and byte-order mark): a record with a full copy is written now.
    void Recovered(const kiv::RecordOrigin &format);
    // While suspended the text changes without a record (a recovered text coming in).
    void SetSuspended(bool suspended) { suspended_ = suspended; }
    // The record's path; empty while there is none.
    const std::string &RecordPath() const { return journal_.Path(); }

    // The journal is replaced by a full copy once it passes this size.
    static constexpr size_t kFullCopyAfterBytes = 4 * 1024 * 1024;
    // An edit inserting more characters than this is kept by a full copy instead of the journal.
    static constexpr qsizetype kLargestJournalled = kFullCopyAfterBytes / 2;
    // Texts up to this size get a full copy at once, so their record never needs the file.
    static constexpr qsizetype kSmallText = 1024 * 1024;
    static constexpr int kSyncMilliseconds = 500;
    // A big text's first full copy waits for a pause in typing this long.
    static constexpr int kPauseMilliseconds = 2000;

  private:
    void OnEdit(int position, int removed, const QString *inserted);
    bool StartRecord(bool fullCopy);
    void Flush();
    void Sync();
    void CopyInBackground();
    void Forget();

    MleWindow *mle_;
    kiv::RecordOrigin origin_;
    bool textIsFile_ = true; // the control's unchanged text is the origin's bytes
    bool suspended_ = false;
    bool failed_ = false; // the folder cannot be used: said once
    kiv::RecoveryJournal journal_;
    QTimer *flushTimer_;
    QTimer *syncTimer_;
    QTimer *pauseTimer_;
};
