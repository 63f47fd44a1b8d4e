/*
 * Answers how common a word is by binary search in a sorted text, and writes such a text from
 * sized word lists. text_ is the one view that lookups read; it points either into a mapped file
 * or into owned_, and Unload drops both before a new source is taken. The byte order in which the
 * writer puts the words is what the search relies on.
 */
#include "spell/WordFrequencies.h"

#include "spell/DictionaryWriter.h"

#include <algorithm>
#include <fcntl.h>
#include <map>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kiv
{

WordFrequencies::~WordFrequencies()
{
    Unload();
}

void WordFrequencies::Unload()
{
    if (map_ != nullptr)
        munmap(map_, mapSize_);
    map_ = nullptr;
    mapSize_ = 0;
    owned_.clear();
    text_ = {};
}

bool WordFrequencies::Load(const std::string &path)
{
    // Done first, so a load that fails leaves nothing of the previous text behind.
    Unload();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {
    };
    // open also succeeds on a directory, so the type is checked here.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    // mmap refuses a length of zero; an empty file skips it and still counts as loaded below.
    if (info.st_size > 0) {
        void *map = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (map != MAP_FAILED) {
            map_ = map;
            mapSize_ = static_cast<std::size_t>(info.st_size);
            text_ = std::string_view(static_cast<const char *>(map), mapSize_);
        }
    }
    // The mapping outlives the descriptor.
    close(fd);
    return map_ != nullptr || info.st_size == 0;
}

void WordFrequencies::LoadText(std::string text)
{
    Unload();
    owned_ = std::move(text);
    // Taken after the move: a short string keeps its characters inside the object, so a view of
    // the argument would dangle.
    text_ = owned_;
}

int WordFrequencies::SizeOf(std::string_view word) const
{
    const std::string_view text = text_;
    // The line that holds byte `at`: its start and its word.
    const auto lineAt = [&](std::size_t at) {
        const std::size_t start = at == 0 ? 0 : text.rfind('\n', at - 1) + 1; // npos + 1 is 0
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string_view::npos)
            end = text.size();
        return std::pair{start, text.substr(start, end - start)};
    };
    // Binary search over byte positions: the lines are sorted by their words.
    std::size_t low = 0;
    std::size_t high = text.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const auto [start, found] = lineAt(middle);
        if (found == word) {
            int size = 0;
            // The cap keeps a long run of digits from overflowing: 35 goes 3, 35, while 1234 goes
            // 1, 12, 100, 100.
            for (std::size_t i = start + found.size() + 1;
                 i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
                size = std::min(size * 10 + (text[i] - '0'), kUnlistedSize);
            return size > 0 ? size : kUnlistedSize;
        }
        if (found < word) {
            const std::size_t next = text.find('\n', middle);
            if (next == std::string_view::npos)
                break;
            low = next + 1;
        } else {
            // start is at most middle, so the range shrinks even when middle falls inside the
            // line.
            high = start;
        }
    }
    return kUnlistedSize;
}

std::string WriteFrequencyText(const std::vector<SizedWordList> &tiers)
{
    std::map<std::string, int> sizes;
    for (const SizedWordList &tier : tiers) {
        for (const std::string &line : tier.words) {
            std::string word = line;
            while (!word.empty() && (word.back() == '\r' || word.back() == '\n'))
                word.pop_back();
            for (char &c : word)
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
            if (!CanHoldWord(word))
                continue;
            // A word in tiers 35 and 10 ends with 10, whatever the order of the tiers.
            const auto [it, added] = sizes.emplace(word, tier.size);
            if (!added)
                it->second = std::min(it->second, tier.size);
        }
    }
    std::string text;
    for (const auto &[word, size] : sizes)
        text += word + ' ' + std::to_string(size) + '\n';
    return text;
}

} // namespace kiv
