#pragma once
// Chooses what goes into a thesaurus file from a MyThes data file: the headwords a writer is most
// likely to look up, each with its synonyms in a form the file can store, best first, as many as
// fit.
#include "MythesData.h"
#include "thesaurus/ThesaurusFormat.h"
#include "thesaurus/ThesaurusWriter.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kiv
{

class ThesaurusSelector
{
  public:
    explicit ThesaurusSelector(const std::vector<MythesEntry> &entries);

    // Adds the next, less common, tier of words (lower case; other forms are passed over): every
    // call after the first holds rarer words than the one before, as word lists of growing size
    // do. Once a tier is given, only the words of the tiers are headwords, the commoner first, and
    // a synonym of a commoner tier goes before one of a rarer tier.
    void AddWordTier(const std::vector<std::string> &words);
    // Limits the headwords to these words, all of one tier.
    void LimitHeadwords(const std::vector<std::string> &words);

    // The records, in headword order, that fill at most maxBlocks data blocks. Everything goes in
    // when it fits; otherwise each headword keeps at most its synonymCap best synonyms (more when
    // that still leaves room) and the least common headwords stay out.
    std::vector<ThesaurusRecord> Select(unsigned maxBlocks = ThesaurusMaxDataBlocks,
                                        std::size_t synonymCap = 8) const;

    // How often a word (upper case) comes up in the data: the number of its meanings plus the
    // number of other entries that list it as a term. Breaks ties between words of one tier.
    int Commonness(const std::string &word) const;
    // The tier of a word or phrase (upper case): its rarest word's; one past the last tier when a
    // word is in none, 0 when no tiers were given.
    int Tier(const std::string &word) const;
    // True for a word that only vulgar or offensive speech uses; a meaning that lists one is
    // taken for a vulgar one.
    static bool IsVulgar(const std::string &word);

  private:
    struct Synonym {
        std::string text;   // upper case, storable
        TermKind kind;      // the closest kind any meaning gives it
        int meaning = 0;    // the first meaning (most frequent first) that lists it
        bool vulgar = true; // listed by vulgar meanings only
        std::size_t order;  // where the data lists it first
    };
    struct Candidate {
        std::string headword; // upper case
        std::vector<Synonym> synonyms;
        bool phrase = false;
    };
    // A candidate with its synonym positions, best first.
    struct Ranked {
        const Candidate *candidate;
        std::vector<std::size_t> byRank;
    };

    void AddEntry(const MythesEntry &entry);
    std::vector<std::size_t> RankSynonyms(const Candidate &candidate) const;
    void CountWords(const MythesEntry &entry);
    int MeaningListing(const std::string &headword, const std::string &term) const;
    std::vector<Ranked> RankedCandidates() const;
    static ThesaurusRecord MakeRecord(const Ranked &ranked, std::size_t cap);
    static bool Fits(std::vector<ThesaurusRecord> records, unsigned maxBlocks);
    static std::vector<ThesaurusRecord> Records(const std::vector<Ranked> &chosen, std::size_t cap);

    std::unordered_map<std::string, Candidate> candidates_;
    std::unordered_map<std::string, int> meanings_;
    std::unordered_map<std::string, int> mentions_;
    // For each headword, the first meaning (most frequent first) that lists each of its terms.
    std::unordered_map<std::string, std::unordered_map<std::string, int>> listed_;
    std::unordered_map<std::string, int> tiers_; // upper-case word -> its tier
    int tierCount_ = 0;
};

} // namespace kiv
