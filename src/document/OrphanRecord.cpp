/*
 * Scans the recovery folder for records and backups whose editor is gone and takes each over
 * through an exclusive lock on its open descriptor. ClaimAll opens, checks, locks and reads each
 * file, then hands the descriptor to an OrphanRecord; the list comes out oldest first. The lock
 * lasts as long as that descriptor, so Remove and Discard deal with the file first and let go
 * after, while destroying the object merely unlocks it.
 */
#include "document/OrphanRecord.h"

#include "platform/InPlaceBackup.h"
#include "platform/RecoveryFolder.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kiv
{

namespace
{

bool IsRecordName(std::string_view name)
{
    return name.starts_with("rec-") && name.ends_with(".kivrec");
}

// A read may return less than asked, so the loop goes on where it stopped: with 10 bytes wanted
// and 4 read, it asks for 6 at offset 4. An error or the end of the file stops it, and bytes is
// cut to what arrived.
bool ReadAll(int fd, size_t size, std::string &bytes)
{
    bytes.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return done == size;
}

// A hidden file that a crash left while it was being made (an hour without change, unlocked).
void RemoveLeftover(const std::string &path)
{
    constexpr time_t kLeftoverSeconds = 60 * 60;
    // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps a FIFO of that name from hanging
    // the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {
    };
    // The journal's new file is unlocked for a moment between its creation and its flock; the
    // hour's grace keeps it from being taken for a leftover then.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::time(nullptr) - st.st_mtime > kLeftoverSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(path.c_str());
    ::close(fd);
}

} // namespace

OrphanRecord::OrphanRecord(int fd, std::string path, bool backup, time_t modified, std::string bytes)
    : fd_(fd), path_(std::move(path)), backup_(backup), modified_(modified), bytes_(std::move(bytes))
{
}

OrphanRecord::OrphanRecord(OrphanRecord &&other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), backup_(other.backup_), modified_(other.modified_),
      bytes_(std::move(other.bytes_))
{
    // Otherwise the destructor of the moved-from object would close the descriptor and drop the
    // lock.
    other.fd_ = -1;
}

OrphanRecord &OrphanRecord::operator=(OrphanRecord &&other) noexcept
{
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        backup_ = other.backup_;
        modified_ = other.modified_;
        bytes_ = std::move(other.bytes_);
    }
    return *this;
}

OrphanRecord::~OrphanRecord()
{
    Release();
}

void OrphanRecord::Release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

std::vector<OrphanRecord> OrphanRecord::ClaimAll(const std::string &dir)
{
    std::vector<OrphanRecord> found;
    DIR *d = ::opendir(dir.c_str());
    if (!d)
        return found;
    while (const dirent *e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        const bool backup = InPlaceBackup::IsBackupName(name);
        if (name.starts_with(".new-") || name.starts_with(".bak-")) {
            RemoveLeftover(dir + std::string(name));
            continue;
        }
        if (!backup && !IsRecordName(name))
            continue;
        const std::string path = dir + std::string(name);
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {
        };
        struct stat now {
        };
        // Locked: its editor lives. A record replaced while its lock was taken is its editor's
        // new one, held again; only the file that is still at the path counts.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
            ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::stat(path.c_str(), &now) != 0 ||
            now.st_ino != st.st_ino || now.st_dev != st.st_dev) {
            ::close(fd);
            continue;
        }
        std::string bytes;
        ReadAll(fd, static_cast<size_t>(st.st_size), bytes);
        found.push_back(OrphanRecord(fd, path, backup, st.st_mtime, std::move(bytes)));
    }
    ::closedir(d);
    std::sort(found.begin(), found.end(),
              [](const OrphanRecord &a, const OrphanRecord &b) { return a.modified_ < b.modified_; });
    return found;
}

void OrphanRecord::Remove()
{
    // Deleted while still locked, so no other editor can claim it in between. An object without a
    // descriptor, such as a moved-from one, leaves the path alone.
    if (fd_ >= 0)
        ::unlink(path_.c_str());
    Release();
}

std::string OrphanRecord::Discard(std::string &error)
{
    std::string moved = MoveToDiscarded(path_, error);
    Release();
    return moved;
}

} // namespace kiv
