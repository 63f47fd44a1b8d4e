#pragma once
// The open thesaurus file: reads whole blocks by number.
#include "thesaurus/ThesaurusFormat.h"

#include <string>

namespace kiv
{

class ThesaurusFile
{
  public:
    ThesaurusFile() = default;
    ~ThesaurusFile();
    ThesaurusFile(const ThesaurusFile &) = delete;
    ThesaurusFile &operator=(const ThesaurusFile &) = delete;

    // Opens a file for reading (a directory never opens); closes the one open before.
    // On failure errno says why.
    bool Open(const std::string &path);
    void Close();
    bool IsOpen() const { return handle_ != -1; }
    const std::string &Path() const { return path_; }

    // Reads block n into block and answers the number of bytes that arrived: 0 at the end of the
    // file or on an error (errno then set), fewer than a block when the file ends inside it.
    // The bytes that did not arrive are zero.
    std::size_t ReadBlock(unsigned n, ThesaurusBlock &block) const;

  private:
    int handle_ = -1;
    std::string path_;
};

} // namespace kiv
