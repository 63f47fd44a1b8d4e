#pragma once
// The dictionaries of the mail view: opened once for the whole process and shared by every
// document, with the answers remembered per word. The user dictionary is watched: when it changed
// on disk (Add to Dict in a pass, or another program sharing it) it is read again and the
// remembered answers dropped, so a word just added loses its mark everywhere.
#include "edit/MisspellingFinder.h"
#include "spell/Dictionary.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace kiv
{

class SharedDictionary final : public MisspellingFinder
{
  public:
    // Opens the dictionary on first use: answers 0 when it is open (Dictionary::Open's answer).
    using Opener = std::function<int(Dictionary &)>;
    explicit SharedDictionary(Opener opener) : opener_(std::move(opener)) {}

    // The one of the process, found by the data-file search order from the program directory.
    static SharedDictionary &Instance();

    void FindMisspelled(std::u16string_view line, std::vector<TextRange> &out) override;

    // Looks for the dictionaries again and reads them anew when another main dictionary is found
    // or either file changed since it was read (a dictionary that was missing may be there now);
    // true when answers may have changed.
    bool Refresh();

  private:
    struct FileStamp {
        bool exists = false;
        unsigned long long device = 0, inode = 0, size = 0;
        long long seconds = 0, nanoseconds = 0;
        bool operator==(const FileStamp &) const = default;
    };
    static FileStamp StampOf(const std::string &path);
    bool EnsureOpen();
    void Take(std::unique_ptr<Dictionary> dictionary);

    Opener opener_;
    std::unique_ptr<Dictionary> dictionary_; // null until the first use; closed when none was found
    FileStamp mainStamp_;
    FileStamp userStamp_;
    std::unordered_map<std::string, bool> misspelled_; // upper-case word -> answer
};

} // namespace kiv
