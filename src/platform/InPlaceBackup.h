#pragma once
// The old bytes of a file that is rewritten over itself, kept in the recovery folder until the new
// bytes are on the disk: a crash during the rewrite leaves this backup behind, and the next start
// offers it back as it offers recovery records. The backup is locked while its save runs.
#include <string>
#include <string_view>

namespace kiv
{

class InPlaceBackup
{
  public:
    InPlaceBackup() = default;
    InPlaceBackup(const InPlaceBackup &) = delete;
    InPlaceBackup &operator=(const InPlaceBackup &) = delete;
    // Leaves the backup in place: only Drop takes it away.
    ~InPlaceBackup();

    // Writes the path and its old bytes to a new backup and syncs it. Answers 0 or the errno.
    int Keep(const std::string &path, std::string_view oldBytes);
    // The new bytes are safe: the backup goes.
    void Drop();

    struct Contents {
        bool complete = false; // false: cut short, written by a save that never began its rewrite
        std::string path;
        std::string bytes;
    };
    static Contents Parse(std::string_view backup);
    // Backups are named so: "bak-" and six random characters.
    static bool IsBackupName(std::string_view name);

  private:
    int fd_ = -1;
    std::string path_;
};

} // namespace kiv
