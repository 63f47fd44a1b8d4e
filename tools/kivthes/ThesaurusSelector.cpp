#include "ThesaurusSelector.h"
#include "thesaurus/ThesaurusFormat.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace kiv
{

namespace
{

bool IsStorable(const std::string &word)
{
    return !word.empty() && std::all_of(word.begin(), word.end(),
                                        [](char c) { return IsWordChar(static_cast<unsigned char>(c)); });
}

bool IsEverydayWord(const std::string &word)
{
    return word.size() >= 2 &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

} // namespace

ThesaurusSelector::ThesaurusSelector(const std::vector<MythesEntry> &entries)
{
    for (const MythesEntry &entry : entries)
        CountWords(entry);
    for (const MythesEntry &entry : entries)
        AddEntry(entry);
    for (auto &[headword, candidate] : candidates_)
        RankSynonyms(candidate);
}

void ThesaurusSelector::CountWords(const MythesEntry &entry)
{
    meanings_[AsciiUpperCase(entry.headword)] += entry.meanings;
    for (const MythesTerm &term : entry.terms)
        ++mentions_[AsciiUpperCase(term.text)];
}

int ThesaurusSelector::Commonness(const std::string &word) const
{
    int score = 0;
    if (const auto m = meanings_.find(word); m != meanings_.end())
        score += m->second;
    if (const auto m = mentions_.find(word); m != mentions_.end())
        score += m->second;
    return score;
}

// Entries whose headwords differ only in case ("march", "March") make one record.
void ThesaurusSelector::AddEntry(const MythesEntry &entry)
{
    const std::string headword = AsciiUpperCase(entry.headword);
    if (!IsStorable(headword))
        return;
    Candidate &candidate = candidates_[headword];
    if (candidate.headword.empty())
        candidate.partOfSpeech = entry.partOfSpeech;
    candidate.headword = headword;
    candidate.phrase = headword.find(' ') != std::string::npos;
    for (const MythesTerm &term : entry.terms) {
        if (term.kind == TermKind::Antonym)
            continue;
        const std::string synonym = AsciiUpperCase(term.text);
        if (synonym == headword || !IsStorable(synonym))
            continue;
        const bool generic = term.kind == TermKind::Generic;
        const auto at = std::find(candidate.synonyms.begin(), candidate.synonyms.end(), synonym);
        if (at == candidate.synonyms.end()) {
            candidate.synonyms.push_back(synonym);
            candidate.generic.push_back(generic);
            candidate.meaning.push_back(term.meaning);
        } else if (!generic) {
            candidate.generic[static_cast<std::size_t>(at - candidate.synonyms.begin())] = false;
        }
    }
}

// True synonyms and near ones before generic terms; then common words of the frequent meanings
// before rare words and rare meanings.
void ThesaurusSelector::RankSynonyms(Candidate &candidate) const
{
    std::vector<double> commonness;
    for (std::size_t i = 0; i < candidate.synonyms.size(); ++i)
        commonness.push_back(Commonness(candidate.synonyms[i]) * 4.0 / (4.0 + candidate.meaning[i]));
    candidate.byRank.resize(candidate.synonyms.size());
    std::iota(candidate.byRank.begin(), candidate.byRank.end(), 0);
    std::stable_sort(candidate.byRank.begin(), candidate.byRank.end(), [&](std::size_t a, std::size_t b) {
        if (candidate.generic[a] != candidate.generic[b])
            return !candidate.generic[a];
        return commonness[a] > commonness[b];
    });
}

void ThesaurusSelector::LimitHeadwords(const std::vector<std::string> &words)
{
    limited_ = true;
    allowed_.clear();
    for (const std::string &word : words)
        if (IsEverydayWord(word))
            allowed_.insert(AsciiUpperCase(word));
}

// Single words before phrases, then the most common first. Adverbs and verbs have fewer and
// smaller synonym sets than nouns, so a word is ranked among the candidates of its own part of
// speech; and short words are the everyday ones, so its count is taken per letter.
std::vector<const ThesaurusSelector::Candidate *> ThesaurusSelector::RankedCandidates() const
{
    std::unordered_map<std::string, std::vector<std::pair<double, const Candidate *>>> byPartOfSpeech;
    for (const auto &[headword, candidate] : candidates_)
        if (!candidate.synonyms.empty() && (!limited_ || allowed_.count(headword) != 0))
            byPartOfSpeech[candidate.partOfSpeech].emplace_back(
                static_cast<double>(Commonness(headword)) / static_cast<double>(headword.size()), &candidate);
    std::vector<std::pair<double, const Candidate *>> ranked; // share of its group it ranks above
    for (auto &[partOfSpeech, group] : byPartOfSpeech) {
        std::sort(group.begin(), group.end(), [](const auto &a, const auto &b) {
            return a.first != b.first ? a.first > b.first : a.second->headword < b.second->headword;
        });
        for (std::size_t i = 0; i < group.size(); ++i)
            ranked.emplace_back(1.0 - static_cast<double>(i) / static_cast<double>(group.size()),
                                group[i].second);
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        if (a.second->phrase != b.second->phrase)
            return !a.second->phrase;
        return a.first != b.first ? a.first > b.first : a.second->headword < b.second->headword;
    });
    std::vector<const Candidate *> candidates;
    for (const auto &[share, candidate] : ranked)
        candidates.push_back(candidate);
    return candidates;
}

// The record with the cap best synonyms in their file order, shortened so that it fits a block.
ThesaurusRecord ThesaurusSelector::MakeRecord(const Candidate &candidate, std::size_t cap)
{
    std::vector<std::size_t> keep(candidate.byRank.begin(),
                                  candidate.byRank.begin() +
                                      static_cast<std::ptrdiff_t>(std::min(cap, candidate.byRank.size())));
    std::size_t length = 1 + candidate.headword.size();
    std::size_t kept = 0;
    while (kept < keep.size() && length + 1 + candidate.synonyms[keep[kept]].size() <= ThesaurusBlockChars)
        length += 1 + candidate.synonyms[keep[kept++]].size();
    keep.resize(kept);
    std::sort(keep.begin(), keep.end());
    ThesaurusRecord record{candidate.headword, {}};
    for (const std::size_t i : keep)
        record.synonyms.push_back(candidate.synonyms[i]);
    return record;
}

std::vector<ThesaurusRecord> ThesaurusSelector::Records(const std::vector<const Candidate *> &chosen,
                                                        std::size_t cap) const
{
    std::vector<ThesaurusRecord> records;
    records.reserve(chosen.size());
    for (const Candidate *candidate : chosen)
        records.push_back(MakeRecord(*candidate, cap));
    std::sort(records.begin(), records.end(),
              [](const ThesaurusRecord &a, const ThesaurusRecord &b) { return a.headword < b.headword; });
    return records;
}

bool ThesaurusSelector::Fits(std::vector<ThesaurusRecord> records, unsigned maxBlocks)
{
    ThesaurusWriter writer;
    for (const ThesaurusRecord &record : records)
        if (writer.Add(record) != ThesaurusWriter::AddResult::Added || writer.DataBlocks() > maxBlocks)
            return false;
    return true;
}

std::vector<ThesaurusRecord> ThesaurusSelector::Select(unsigned maxBlocks, std::size_t synonymCap) const
{
    const std::vector<const Candidate *> ranked = RankedCandidates();
    constexpr std::size_t Unlimited = std::numeric_limits<std::size_t>::max();
    if (Fits(Records(ranked, Unlimited), maxBlocks))
        return Records(ranked, Unlimited);
    if (Fits(Records(ranked, synonymCap), maxBlocks)) {
        // Every headword fits: give them as many synonyms as the room allows.
        std::size_t low = synonymCap, high = ThesaurusBlockChars;
        while (low < high) {
            const std::size_t mid = low + (high - low + 1) / 2;
            if (Fits(Records(ranked, mid), maxBlocks))
                low = mid;
            else
                high = mid - 1;
        }
        return Records(ranked, low);
    }
    // Too many headwords: keep the most common ones that fit.
    std::size_t low = 0, high = ranked.size();
    while (low < high) {
        const std::size_t mid = low + (high - low + 1) / 2;
        if (Fits(Records({ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(mid)}, synonymCap),
                 maxBlocks))
            low = mid;
        else
            high = mid - 1;
    }
    return Records({ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(low)}, synonymCap);
}

} // namespace kiv
