#include "ThesaurusSelector.h"
#include "thesaurus/ThesaurusFormat.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>

namespace kiv
{

namespace
{

// Words that only vulgar or offensive speech uses (lower case). A meaning that lists one of them
// is a vulgar meaning: its synonyms come after those of every ordinary meaning. To add a word, add
// it here; a word with an ordinary sense too (screw, cock, prick, bitch) does not belong here,
// since every meaning that lists it would count as vulgar.
const std::unordered_set<std::string> VulgarWords = {
    "arsehole",  "asshole", "bullshit",     "cunt",  "eff",    "faggot",       "fuck",  "fucking", "gook",
    "horseshit", "kike",    "motherfucker", "nigga", "nigger", "piece of ass", "piss",  "pissed",  "shit",
    "shitty",    "slut",    "spic",         "twat",  "wank",   "wanker",       "whore", "wop",
};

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

std::string LowerCase(std::string word)
{
    for (char &c : word)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return word;
}

// Where each meaning of an entry ranks: the data lists the meanings by part of speech, the most
// frequent first within each; the part of speech with the most meanings is taken for the word's
// main one and goes first (know is a verb before it is a noun). An entry of a name ("March")
// ranks behind the word's own meanings.
std::vector<int> MeaningRanks(const MythesEntry &entry)
{
    std::vector<std::pair<std::string, int>> groups; // part of speech, meanings, in first-seen order
    for (const std::string &pos : entry.meaningPartsOfSpeech) {
        auto at = std::find_if(groups.begin(), groups.end(), [&](const auto &g) { return g.first == pos; });
        if (at == groups.end())
            groups.emplace_back(pos, 1);
        else
            ++at->second;
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    const bool name = entry.headword != LowerCase(entry.headword);
    std::vector<int> ranks(entry.meaningPartsOfSpeech.size());
    int next = name ? 10 : 0;
    for (const auto &[pos, count] : groups)
        for (std::size_t m = 0; m < ranks.size(); ++m)
            if (entry.meaningPartsOfSpeech[m] == pos)
                ranks[m] = next++;
    return ranks;
}

int MeaningRank(const std::vector<int> &ranks, int meaning)
{
    return meaning >= 0 && static_cast<std::size_t>(meaning) < ranks.size()
               ? ranks[static_cast<std::size_t>(meaning)]
               : meaning;
}

int KindPenalty(TermKind kind)
{
    switch (kind) {
    case TermKind::Synonym:
        return 0;
    case TermKind::Similar:
    case TermKind::Related:
        return 1;
    default:
        return 3;
    }
}

} // namespace

ThesaurusSelector::ThesaurusSelector(const std::vector<MythesEntry> &entries)
{
    for (const MythesEntry &entry : entries)
        CountWords(entry);
    for (const MythesEntry &entry : entries)
        AddEntry(entry);
}

bool ThesaurusSelector::IsVulgar(const std::string &word)
{
    return VulgarWords.count(LowerCase(word)) != 0;
}

void ThesaurusSelector::CountWords(const MythesEntry &entry)
{
    const std::string headword = AsciiUpperCase(entry.headword);
    meanings_[headword] += entry.meanings;
    const std::vector<int> ranks = MeaningRanks(entry);
    auto &listed = listed_[headword];
    for (const MythesTerm &term : entry.terms) {
        const std::string text = AsciiUpperCase(term.text);
        ++mentions_[text];
        if (term.kind == TermKind::Antonym)
            continue;
        const int rank = MeaningRank(ranks, term.meaning);
        const auto [at, added] = listed.emplace(text, rank);
        if (!added)
            at->second = std::min(at->second, rank);
    }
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

int ThesaurusSelector::Tier(const std::string &word) const
{
    if (tierCount_ == 0)
        return 0;
    int tier = 0;
    std::size_t start = 0;
    while (start <= word.size()) {
        std::size_t end = word.find_first_of(" -/", start);
        if (end == std::string::npos)
            end = word.size();
        if (end > start) {
            const auto at = tiers_.find(word.substr(start, end - start));
            tier = std::max(tier, at == tiers_.end() ? tierCount_ : at->second);
        }
        start = end + 1;
    }
    return tier;
}

// The rank of the first meaning of headword's entry that lists term; far behind when none does.
int ThesaurusSelector::MeaningListing(const std::string &headword, const std::string &term) const
{
    constexpr int NotListed = 99;
    const auto entry = listed_.find(headword);
    if (entry == listed_.end())
        return NotListed;
    const auto at = entry->second.find(term);
    return at == entry->second.end() ? NotListed : at->second;
}

// Entries whose headwords differ only in case ("march", "March") make one record.
void ThesaurusSelector::AddEntry(const MythesEntry &entry)
{
    const std::string headword = AsciiUpperCase(entry.headword);
    if (!IsStorable(headword))
        return;
    Candidate &candidate = candidates_[headword];
    candidate.headword = headword;
    candidate.phrase = headword.find(' ') != std::string::npos;
    const std::vector<int> ranks = MeaningRanks(entry);
    std::vector<bool> vulgarMeaning(static_cast<std::size_t>(std::max(entry.meanings, 0)), false);
    for (const MythesTerm &term : entry.terms)
        if (IsVulgar(term.text) && term.meaning >= 0 && term.meaning < entry.meanings)
            vulgarMeaning[static_cast<std::size_t>(term.meaning)] = true;
    for (const MythesTerm &term : entry.terms) {
        if (term.kind == TermKind::Antonym)
            continue;
        const std::string text = AsciiUpperCase(term.text);
        if (text == headword || !IsStorable(text))
            continue;
        const int rank = MeaningRank(ranks, term.meaning);
        const bool vulgar = IsVulgar(term.text) || (term.meaning >= 0 && term.meaning < entry.meanings &&
                                                    vulgarMeaning[static_cast<std::size_t>(term.meaning)]);
        auto at = std::find_if(candidate.synonyms.begin(), candidate.synonyms.end(),
                               [&](const Synonym &s) { return s.text == text; });
        if (at == candidate.synonyms.end()) {
            candidate.synonyms.push_back({text, term.kind, rank, vulgar, candidate.synonyms.size()});
            continue;
        }
        if (KindPenalty(term.kind) < KindPenalty(at->kind))
            at->kind = term.kind;
        // An ordinary meaning outranks a vulgar one, whatever their order in the data.
        if ((at->vulgar && !vulgar) || (at->vulgar == vulgar && rank < at->meaning))
            at->meaning = rank;
        at->vulgar = at->vulgar && vulgar;
    }
}

// Synonyms of ordinary meanings before those of vulgar ones, and vulgar words last. Then, lowest first, a sum
// of what makes a synonym a good one: it belongs to a frequent meaning of the headword; the headword belongs
// to a frequent meaning of it in turn (glad lists happy first, golden far down); it is a common word; it is a
// true synonym rather than a similar or a wider term; it is a single word.
std::vector<std::size_t> ThesaurusSelector::RankSynonyms(const Candidate &candidate) const
{
    std::vector<std::tuple<bool, bool, int, int, std::size_t>> keys;
    for (const Synonym &s : candidate.synonyms) {
        const int score = 2 * std::min(s.meaning, 8) +
                          std::min(MeaningListing(s.text, candidate.headword), 4) + 2 * Tier(s.text) +
                          KindPenalty(s.kind) + (s.text.find(' ') != std::string::npos ? 1 : 0);
        keys.emplace_back(s.vulgar, IsVulgar(s.text), score, -Commonness(s.text), s.order);
    }
    std::vector<std::size_t> byRank(candidate.synonyms.size());
    std::iota(byRank.begin(), byRank.end(), 0);
    std::sort(byRank.begin(), byRank.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return byRank;
}

void ThesaurusSelector::AddWordTier(const std::vector<std::string> &words)
{
    for (const std::string &word : words)
        if (IsEverydayWord(word))
            tiers_.emplace(AsciiUpperCase(word), tierCount_);
    ++tierCount_;
}

void ThesaurusSelector::LimitHeadwords(const std::vector<std::string> &words)
{
    tiers_.clear();
    tierCount_ = 0;
    AddWordTier(words);
}

// Single words before phrases; then the commoner tier first; within a tier the words the data
// names most often, per letter, since short words are the everyday ones.
std::vector<ThesaurusSelector::Ranked> ThesaurusSelector::RankedCandidates() const
{
    std::vector<std::tuple<bool, int, double, const Candidate *>> ranked;
    for (const auto &[headword, candidate] : candidates_) {
        if (candidate.synonyms.empty() || (tierCount_ > 0 && tiers_.count(headword) == 0))
            continue;
        ranked.emplace_back(candidate.phrase, Tier(headword),
                            -static_cast<double>(Commonness(headword)) / static_cast<double>(headword.size()),
                            &candidate);
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        const auto ka = std::make_tuple(std::get<0>(a), std::get<1>(a), std::get<2>(a));
        const auto kb = std::make_tuple(std::get<0>(b), std::get<1>(b), std::get<2>(b));
        return ka != kb ? ka < kb : std::get<3>(a)->headword < std::get<3>(b)->headword;
    });
    std::vector<Ranked> candidates;
    for (const auto &entry : ranked)
        candidates.push_back({std::get<3>(entry), RankSynonyms(*std::get<3>(entry))});
    return candidates;
}

// The record with the cap best synonyms, best first, shortened so that it fits a block.
ThesaurusRecord ThesaurusSelector::MakeRecord(const Ranked &ranked, std::size_t cap)
{
    const Candidate &candidate = *ranked.candidate;
    ThesaurusRecord record{candidate.headword, {}};
    std::size_t length = 1 + candidate.headword.size();
    for (const std::size_t i : ranked.byRank) {
        const std::string &text = candidate.synonyms[i].text;
        if (record.synonyms.size() == cap || length + 1 + text.size() > ThesaurusBlockChars)
            break;
        length += 1 + text.size();
        record.synonyms.push_back(text);
    }
    return record;
}

std::vector<ThesaurusRecord> ThesaurusSelector::Records(const std::vector<Ranked> &chosen, std::size_t cap)
{
    std::vector<ThesaurusRecord> records;
    records.reserve(chosen.size());
    for (const Ranked &ranked : chosen)
        records.push_back(MakeRecord(ranked, cap));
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
    const std::vector<Ranked> ranked = RankedCandidates();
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
