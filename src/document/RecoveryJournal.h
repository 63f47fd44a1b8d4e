#pragma once
// Writes one document's recovery record: created 0600 under a hidden name, locked, then given its
// real name, so that no other editor ever sees it unlocked while this one lives. Edits are
// buffered and written by Flush (a crash of the program then loses nothing); Sync puts them on
// the disk (a power cut loses nothing synced).
#include "document/RecoveryRecord.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace kiv
{

class RecoveryJournal
{
  public:
    RecoveryJournal() = default;
    RecoveryJournal(const RecoveryJournal &) = delete;
    RecoveryJournal &operator=(const RecoveryJournal &) = delete;
    // Closes the record and leaves it where it is: only Remove takes it away.
    ~RecoveryJournal();

    // Starts a record in dir (ending in "/") with the header and, when given, a full copy.
    // Answers 0 or the errno of the failure.
    int Start(const std::string &dir, const RecordOrigin &origin, const std::u16string_view *fullText);
    // Puts the header and a full copy in place of the whole record, atomically.
    int Rewrite(const RecordOrigin &origin, std::u16string_view fullText);
    // The same on a thread of its own, for a big text: the text must live until the copy is done,
    // which `owner` sees to. Edits added meanwhile go to the old record and to the new one.
    void BeginRewrite(const RecordOrigin &origin, std::u16string_view fullText,
                      std::shared_ptr<const void> owner);
    // Once the copy is written (at once when `wait`), puts it in place of the record. False while
    // it is still being written.
    bool FinishRewrite(bool wait);
    bool Rewriting() const { return copier_.joinable(); }
    void Add(uint32_t position, uint32_t removed, std::u16string_view inserted);
    // An edit was made that the journal does not carry: the record keeps the text as it was before
    // it and takes no more edits until a full copy begun after this one is put in place.
    void MissEdit();
    bool Behind() const { return behind_; }
    int Flush();
    int Sync();
    // Deletes the record.
    void Remove();

    bool Active() const { return fd_ >= 0; }
    const std::string &Path() const { return path_; }
    // Bytes of edits written since the last full copy (or the start).
    size_t JournalBytes() const { return journalBytes_; }
    bool HasFullCopy() const { return hasFullCopy_; }

  private:
    // What the copying thread leaves for FinishRewrite.
    struct Copy {
        std::atomic<bool> done = false;
        int fd = -1;
        std::string temp;
        int error = 0;
    };

    // A locked file under a hidden name in dir holding the bytes; its descriptor, or -1 (errno set).
    static int WriteLocked(const std::string &dir, const std::string &bytes, std::string &tempPath);
    void Close();
    void DropCopy();

    int fd_ = -1;
    std::string path_;
    std::string pending_;
    size_t journalBytes_ = 0;
    bool hasFullCopy_ = false;
    bool unsynced_ = false;
    bool behind_ = false;
    bool copyOutdated_ = false; // the copy under way was taken before a missed edit
    std::thread copier_;
    std::shared_ptr<Copy> copy_;
    std::string sinceCopy_; // edits added while the copy is written
};

} // namespace kiv
