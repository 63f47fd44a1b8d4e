#pragma once
// A record or an in-place save's backup in the recovery folder that no live editor holds: claimed
// by taking its lock, which is held until the object goes, so two editors never offer it both.
#include <ctime>
#include <string>
#include <vector>

namespace kiv
{

class OrphanRecord
{
  public:
    // Every record and backup in dir (ending in "/") that is not locked by a live editor.
    static std::vector<OrphanRecord> ClaimAll(const std::string &dir);

    OrphanRecord(OrphanRecord &&other) noexcept;
    OrphanRecord &operator=(OrphanRecord &&other) noexcept;
    ~OrphanRecord();

    const std::string &Path() const { return path_; }
    bool IsBackup() const { return backup_; }
    time_t Modified() const { return modified_; }
    const std::string &Bytes() const { return bytes_; }
    // Deletes it.
    void Remove();
    // Moves it to discarded/; the new path, or empty with the reason in error.
    std::string Discard(std::string &error);

  private:
    OrphanRecord(int fd, std::string path, bool backup, time_t modified, std::string bytes);
    void Release();

    int fd_ = -1;
    std::string path_;
    bool backup_ = false;
    time_t modified_ = 0;
    std::string bytes_;
};

} // namespace kiv
