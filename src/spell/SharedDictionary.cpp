/*
 * Marks the misspelled words of a line, using one dictionary that is opened on first use and a
 * memo of earlier answers. FindMisspelled goes through EnsureOpen and then asks the dictionary
 * only about words the memo lacks. Refresh opens a second dictionary and swaps it in through Take
 * when the file stamps or the main path differ. Take replaces dictionary, stamps and memo
 * together, since remembered answers hold only for the dictionary that gave them.
 */
#include "spell/SharedDictionary.h"

#include "platform/DataFiles.h"
#include "spell/SpellLookup.h"
#include "spell/WordScanner.h"

#include <sys/stat.h>

namespace kiv
{

namespace
{
// A long text repeats few words; a text of many distinct ones must not grow the memo for ever.
constexpr std::size_t kMemoLimit = 100000;
} // namespace

SharedDictionary &SharedDictionary::Instance()
{
    static SharedDictionary shared([](Dictionary &d) { return d.Open(ProgramDirectory()); });
    return shared;
}

// An empty path or a failed stat gives the default stamp, so a file missing both times counts as
// unchanged. Device and inode reveal a file replaced by a rename, even at the same size and time.
SharedDictionary::FileStamp SharedDictionary::StampOf(const std::string &path)
{
    FileStamp stamp;
    struct stat st {
    };
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = static_cast<unsigned long long>(st.st_size);
    stamp.seconds = st.st_mtim.tv_sec;
    stamp.nanoseconds = st.st_mtim.tv_nsec;
    return stamp;
}

void SharedDictionary::Take(std::unique_ptr<Dictionary> dictionary)
{
    dictionary_ = std::move(dictionary);
    mainStamp_ = StampOf(dictionary_->MainPath());
    userStamp_ = StampOf(dictionary_->UserPath());
    misspelled_.clear();
}

// A failed open still leaves a closed dictionary in place, so later lines do not search the disk
// again; only Refresh tries anew.
bool SharedDictionary::EnsureOpen()
{
    if (!dictionary_) {
        auto fresh = std::make_unique<Dictionary>();
        if (opener_)
            opener_(*fresh);
        Take(std::move(fresh));
    }
    return dictionary_->IsOpen();
}

bool SharedDictionary::Refresh()
{
    auto fresh = std::make_unique<Dictionary>();
    if (!opener_ || opener_(*fresh) != 0)
        fresh->Close();
    if (dictionary_ && fresh->IsOpen() == dictionary_->IsOpen() &&
        fresh->MainPath() == dictionary_->MainPath() && StampOf(fresh->MainPath()) == mainStamp_ &&
        StampOf(fresh->UserPath()) == userStamp_)
        return false;
    // Read before Take replaces the dictionary: going from open to closed changes answers too,
    // while closed to closed does not.
    const bool hadAnswers = dictionary_ && dictionary_->IsOpen();
    Take(std::move(fresh));
    return hadAnswers || dictionary_->IsOpen();
}

// Ranges are appended to out, which is not cleared here; without an open dictionary nothing is
// added.
void SharedDictionary::FindMisspelled(std::u16string_view line, std::vector<TextRange> &out)
{
    if (!EnsureOpen())
        return;
    for (auto word = NextCheckableWord(line, 0); word;
         word = NextCheckableWord(line, word->offset + word->length)) {
        std::string upper = UpperCaseWord(line.substr(word->offset, word->length));
        auto known = misspelled_.find(upper);
        if (known == misspelled_.end()) {
            // The whole memo goes at the limit. That invalidates iterators, but known is set
            // afresh by the emplace below.
            if (misspelled_.size() >= kMemoLimit)
                misspelled_.clear();
            // The lookup works on its own copy, so the memo stays keyed by the whole upper-case
            // word.
            std::string key = upper;
            known = misspelled_.emplace(std::move(upper), IsMisspelled(*dictionary_, key)).first;
        }
        if (known->second)
            out.push_back({word->offset, word->length});
    }
}

} // namespace kiv
