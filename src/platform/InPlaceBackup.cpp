/*
 * Writes and reads a backup laid out as magic, 4-byte path length, path, 8-byte size, old bytes
 * and an 8-byte XXH64 of everything before it. Keep and Parse must agree on this layout, whose
 * numbers are in the machine's byte order. A kept backup stays open and locked until Drop or the
 * destructor closes it. Keep overwrites fd_, so an object needs a Drop before it keeps another.
 */
#include "platform/InPlaceBackup.h"

#include "platform/RecoveryFolder.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace kiv
{

namespace
{

constexpr std::string_view kMagic = "KIVBAK1\n";
constexpr std::string_view kPrefix = "bak-";

template <typename T> void Put(std::string &out, T value)
{
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.append(raw, sizeof(T));
}

template <typename T> bool Get(std::string_view &in, T &value)
{
    if (in.size() < sizeof(T))
        return false;
    // Copied rather than cast, since a number after a path of any length may be unaligned.
    std::memcpy(&value, in.data(), sizeof(T));
    in.remove_prefix(sizeof(T));
    return true;
}

} // namespace

InPlaceBackup::~InPlaceBackup()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool InPlaceBackup::IsBackupName(std::string_view name)
{
    // Ten characters in all; the hidden name Keep starts with has a leading dot and does not
    // match.
    return name.size() == kPrefix.size() + 6 && name.starts_with(kPrefix);
}

int InPlaceBackup::Keep(const std::string &path, std::string_view oldBytes)
{
    if (const std::string problem = PrepareRecoveryDirectory(); !problem.empty())
        return EACCES;
    // Made under a hidden name and locked before it takes its own: a start-up that looks now
    // takes it for a live save's.
    std::string hidden = RecoveryDirectory() + "." + std::string(kPrefix) + "XXXXXX";
    fd_ = ::mkostemp(hidden.data(), O_CLOEXEC); // mode 0600
    if (fd_ < 0)
        return errno;
    // mkostemp has replaced the X's in place, so the last six characters are the random ones to
    // reuse.
    path_ = RecoveryDirectory() + std::string(kPrefix) + hidden.substr(hidden.size() - 6);
    int err = ::flock(fd_, LOCK_EX) == 0 ? GiveName(hidden, path_) : errno;
    if (err != 0) {
        ::close(fd_);
        fd_ = -1;
        return err;
    }
    std::string head(kMagic);
    Put<uint32_t>(head, static_cast<uint32_t>(path.size()));
    head += path;
    Put<uint64_t>(head, oldBytes.size());
    XXH64_state_t *state = XXH64_createState();
    XXH64_reset(state, 0);
    // Hashing in two steps gives the same sum as one pass over the joined bytes, which is how
    // Parse checks it, without copying the old bytes.
    XXH64_update(state, head.data(), head.size());
    XXH64_update(state, oldBytes.data(), oldBytes.size());
    std::string tail;
    Put<uint64_t>(tail, XXH64_digest(state));
    XXH64_freeState(state);
    err = WriteAll(fd_, head);
    if (err == 0)
        err = WriteAll(fd_, oldBytes);
    if (err == 0)
        err = WriteAll(fd_, tail);
    // The backup must be on the disk before the caller starts overwriting the file.
    if (err == 0 && ::fdatasync(fd_) != 0)
        err = errno;
    if (err != 0)
        Drop();
    return err;
}

void InPlaceBackup::Drop()
{
    // Makes a call with nothing kept, or a second call, do nothing.
    if (fd_ < 0)
        return;
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

InPlaceBackup::Contents InPlaceBackup::Parse(std::string_view backup)
{
    Contents contents;
    std::string_view in = backup;
    uint32_t pathSize = 0;
    uint64_t size = 0;
    uint64_t sum = 0;
    if (!in.starts_with(kMagic))
        return contents;
    in.remove_prefix(kMagic.size());
    if (!Get(in, pathSize) || in.size() < pathSize)
        return contents;
    // The path is set before the remaining checks, so an incomplete result may still carry it.
    contents.path = std::string(in.substr(0, pathSize));
    in.remove_prefix(pathSize);
    // The size is compared first so that the subtraction cannot wrap. Exactly the sum must remain,
    // so extra bytes at the end are refused like missing ones. Path "/a" with 3 old bytes makes 8
    // + 4 + 2 + 8 + 3 + 8 = 33 bytes, the first 25 of them hashed.
    if (!Get(in, size) || in.size() < size || in.size() - size != sizeof(sum))
        return contents;
    const std::string_view bytes = in.substr(0, size);
    in.remove_prefix(size);
    Get(in, sum);
    if (XXH64(backup.data(), backup.size() - sizeof(sum), 0) != sum)
        return contents;
    contents.bytes = std::string(bytes);
    contents.complete = true;
    return contents;
}

} // namespace kiv
