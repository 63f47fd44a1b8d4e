#pragma once
// Writes one document's recovery record: created 0600 under a hidden name, locked, then given its
// real name, so that no other editor ever sees it unlocked while this one lives. Edits are
// buffered and written by Flush (a crash of the program then loses nothing); Sync puts them on
// the disk (a power cut loses nothing synced).
#include "document/RecoveryRecord.h"

#include <string>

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
    void Add(uint32_t position, uint32_t removed, std::u16string_view inserted);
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
    // A locked file under a hidden name in dir holding the bytes; its descriptor, or -1 (errno set).
    int WriteLocked(const std::string &dir, const std::string &bytes, std::string &tempPath);
    void Close();

    int fd_ = -1;
    std::string path_;
    std::string pending_;
    size_t journalBytes_ = 0;
    bool hasFullCopy_ = false;
    bool unsynced_ = false;
};

} // namespace kiv
