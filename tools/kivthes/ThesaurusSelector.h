#pragma once
// Chooses what goes into a thesaurus file from a MyThes data file: the headwords a writer is most
// likely to look up, each with its synonyms in a form the file can store, as many as fit.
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

    // Limits the headwords to these words (lower-case letters only, two at least); without it every
    // headword the file can store is a candidate.
    void LimitHeadwords(const std::vector<std::string> &words);

    // The records, in headword order, that fill at most maxBlocks data blocks. Everything goes in
    // when it fits; otherwise each headword keeps at most its synonymCap best synonyms (more when
    // that still leaves room) and the least common headwords stay out.
    std::vector<ThesaurusRecord> Select(unsigned maxBlocks = ThesaurusMaxDataBlocks,
                                        std::size_t synonymCap = 8) const;

    // How common a word (upper case) looks: the number of its meanings plus the number of other
    // entries that list it as a term. Without a frequency list this is what the data offers.
    int Commonness(const std::string &word) const;

  private:
    struct Candidate {
        std::string headword;              // upper case
        std::vector<std::string> synonyms; // upper case, storable, unique, in their file order
        std::vector<bool> generic;         // per synonym: only ever given as a generic term
        std::vector<int> meaning;          // per synonym: the first meaning that lists it
        std::vector<std::size_t> byRank;   // synonym positions, most useful first
        std::string partOfSpeech;
        bool phrase = false;
    };

    void AddEntry(const MythesEntry &entry);
    void RankSynonyms(Candidate &candidate) const;
    void CountWords(const MythesEntry &entry);
    std::vector<const Candidate *> RankedCandidates() const;
    static ThesaurusRecord MakeRecord(const Candidate &candidate, std::size_t cap);
    static bool Fits(std::vector<ThesaurusRecord> records, unsigned maxBlocks);
    std::vector<ThesaurusRecord> Records(const std::vector<const Candidate *> &chosen, std::size_t cap) const;

    std::unordered_map<std::string, Candidate> candidates_;
    std::unordered_map<std::string, int> meanings_;
    std::unordered_map<std::string, int> mentions_;
    std::unordered_set<std::string> allowed_;
    bool limited_ = false;
};

} // namespace kiv
