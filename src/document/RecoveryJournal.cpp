/*
 * Keeps a record file made of a header, an optional full copy and appended edits. Add gathers
 * encoded edits in pending_, Flush appends them to the file and Sync forces them to the disk. A
 * full copy replaces the record by a rename, either at once in Rewrite or in two steps,
 * BeginRewrite on a thread and FinishRewrite on the caller's. That thread writes only to its
 * shared Copy, so the other members need no lock.
 */
#include "document/RecoveryJournal.h"

#include "platform/RecoveryFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kiv
{

namespace
{

constexpr std::string_view kHiddenPrefix = ".new-";

} // namespace

RecoveryJournal::~RecoveryJournal()
{
    Flush();
    Close();
}

void RecoveryJournal::DropCopy()
{
    if (!copier_.joinable())
        return;
    // Destroying or reassigning a joinable std::thread ends the program, so this waits even for a
    // copy that will be thrown away.
    copier_.join();
    if (copy_->fd >= 0) {
        ::unlink(copy_->temp.c_str());
        ::close(copy_->fd);
    }
    copy_.reset();
    sinceCopy_.clear();
    copyOutdated_ = false;
}

void RecoveryJournal::Close()
{
    DropCopy();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    path_.clear();
    pending_.clear();
    journalBytes_ = 0;
    hasFullCopy_ = false;
    unsynced_ = false;
    behind_ = false;
}

int RecoveryJournal::WriteLocked(const std::string &dir, const std::string &bytes, std::string &tempPath)
{
    tempPath = dir + std::string(kHiddenPrefix) + "XXXXXX";
    const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        return -1;
    int err = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    if (err == 0)
        err = WriteAll(fd, bytes);
    if (err == 0 && ::fdatasync(fd) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(tempPath.c_str());
        ::close(fd);
        // unlink and close may have changed errno, which the callers read.
        errno = err;
        return -1;
    }
    return fd;
}

int RecoveryJournal::Start(const std::string &dir, const RecordOrigin &origin,
                           const std::u16string_view *fullText)
{
    Close();
    std::string bytes = RecoveryRecord::Header(origin);
    if (fullText)
        bytes += RecoveryRecord::FullCopy(*fullText);
    std::string temp;
    const int fd = WriteLocked(dir, bytes, temp);
    if (fd < 0)
        return errno;
    // The record's name takes the hidden name's random part; link refuses a name in use.
    const std::string name = dir + "rec-" + temp.substr(temp.size() - 6) + ".kivrec";
    const int err = GiveName(temp, name);
    if (err != 0) {
        ::close(fd);
        return err;
    }
    fd_ = fd;
    path_ = name;
    hasFullCopy_ = fullText != nullptr;
    return 0;
}

int RecoveryJournal::Rewrite(const RecordOrigin &origin, std::u16string_view fullText)
{
    if (fd_ < 0)
        return EBADF;
    DropCopy();
    const std::string dir = path_.substr(0, path_.rfind('/') + 1);
    std::string temp;
    const int fd =
        WriteLocked(dir, RecoveryRecord::Header(origin) + RecoveryRecord::FullCopy(fullText), temp);
    if (fd < 0)
        return errno;
    // The new file is locked before it takes the name, so the path never leads to an unlocked
    // record. The old descriptor is closed only once the rename has worked; until then the old
    // record stays in force.
    if (::rename(temp.c_str(), path_.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        ::close(fd);
        return err;
    }
    ::close(fd_);
    fd_ = fd;
    // The full copy already holds the buffered edits; appending them too would apply them twice.
    pending_.clear();
    journalBytes_ = 0;
    hasFullCopy_ = true;
    unsynced_ = false;
    behind_ = false;
    return 0;
}

void RecoveryJournal::BeginRewrite(const RecordOrigin &origin, std::u16string_view fullText,
                                   std::shared_ptr<const void> owner)
{
    if (fd_ < 0 || copier_.joinable())
        return;
    copy_ = std::make_shared<Copy>();
    sinceCopy_.clear();
    copyOutdated_ = false;
    const std::string dir = path_.substr(0, path_.rfind('/') + 1);
    // The header is built here, before the thread starts, and the thread holds owner so that the
    // viewed text outlives the write.
    copier_ = std::thread([this, copy = copy_, dir, header = RecoveryRecord::Header(origin), fullText,
                           owner = std::move(owner)] {
        copy->fd = WriteLocked(dir, header + RecoveryRecord::FullCopy(fullText), copy->temp);
        copy->error = copy->fd < 0 ? errno : 0;
        copy->done = true;
    });
}

bool RecoveryJournal::FinishRewrite(bool wait)
{
    if (!copier_.joinable())
        return true;
    if (!wait && !copy_->done)
        return false;
    copier_.join();
    const std::shared_ptr<Copy> copy = std::move(copy_);
    std::string since = std::move(sinceCopy_);
    sinceCopy_.clear();
    if (copy->fd >= 0 && std::exchange(copyOutdated_, false)) {
        ::unlink(copy->temp.c_str());
        ::close(copy->fd);
        return true; // the record stays behind, for a copy taken after the missed edit
    }
    if (copy->fd < 0)
        return true; // the old record carries on
    // These edits came after the text was taken, so they follow the full copy in the order they
    // were made.
    int err = WriteAll(copy->fd, since);
    if (err == 0 && ::fdatasync(copy->fd) != 0)
        err = errno;
    if (err == 0 && ::rename(copy->temp.c_str(), path_.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(copy->temp.c_str());
        ::close(copy->fd);
        return true;
    }
    ::close(fd_);
    fd_ = copy->fd;
    pending_.clear();
    journalBytes_ = since.size();
    hasFullCopy_ = true;
    unsynced_ = false;
    behind_ = false;
    return true;
}

void RecoveryJournal::Add(uint32_t position, uint32_t removed, std::u16string_view inserted)
{
    if (fd_ < 0)
        return;
    // While behind_, an edit must not reach the old record: after a missed insertion of 3000000
    // characters at 0, an edit at 3000005 does not fit the text kept there. It goes only to a copy
    // begun after the missed edit, if one is under way.
    const bool toCopy = copier_.joinable() && !copyOutdated_;
    if (behind_ && !toCopy)
        return; // the copy to come holds it
    const std::string entry = RecoveryRecord::Edit(position, removed, inserted);
    if (!behind_)
        pending_ += entry;
    journalBytes_ += entry.size();
    if (toCopy)
        sinceCopy_ += entry;
}

void RecoveryJournal::MissEdit()
{
    if (fd_ < 0)
        return;
    behind_ = true;
    // A copy under way was taken without this edit, so FinishRewrite must discard it.
    copyOutdated_ = copier_.joinable();
}

int RecoveryJournal::Flush()
{
    if (fd_ < 0 || pending_.empty())
        return 0;
    const int err = WriteAll(fd_, pending_);
    // Cleared even after a failure, since part of it may be in the file already and a second write
    // would repeat that part.
    pending_.clear();
    unsynced_ = true;
    return err;
}

int RecoveryJournal::Sync()
{
    int err = Flush();
    if (err == 0 && unsynced_ && ::fdatasync(fd_) != 0)
        err = errno;
    unsynced_ = false;
    return err;
}

void RecoveryJournal::Remove()
{
    if (fd_ >= 0)
        ::unlink(path_.c_str());
    Close();
}

} // namespace kiv
