#pragma once
// How common a word is, from the frequency file TOVFREQ.TXT that ships beside the main dictionary:
// one line per word, "WORD SIZE", sorted in byte order, where SIZE is the smallest of the word
// lists that come in sizes (10, 20, 35 ... 70) holding the word; the smaller, the more common.
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

inline constexpr const char *kFrequencyFileName = "TOVFREQ.TXT";
// The size of a word that no list holds: rarer than the rarest list.
inline constexpr int kUnlistedSize = 100;

class WordFrequencies final
{
  public:
    WordFrequencies() = default;
    ~WordFrequencies();
    WordFrequencies(const WordFrequencies &) = delete;
    WordFrequencies &operator=(const WordFrequencies &) = delete;

    // Maps the file; false (and every word unlisted) when it cannot be read. Only the pages that
    // the lookups touch are read: a suggestion list looks up a few dozen words of 150,000.
    bool Load(const std::string &path);
    // Takes the text of a file already read.
    void LoadText(std::string text);
    bool Empty() const { return text_.empty(); }

    // The size of an upper-case word, kUnlistedSize when the file does not hold it.
    int SizeOf(std::string_view word) const;

  private:
    void Unload();

    std::string_view text_;
    std::string owned_;
    void *map_ = nullptr;
    std::size_t mapSize_ = 0;
};

// The lines of the file for lists by size: each tier's words, upper-cased, with the smallest size
// that holds them; words the dictionary format cannot hold are left out.
struct SizedWordList {
    int size = 0;
    std::vector<std::string> words;
};
std::string WriteFrequencyText(const std::vector<SizedWordList> &tiers);

} // namespace kiv
