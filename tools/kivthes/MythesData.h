#pragma once
// A MyThes data file (th_xx_XX.dat): "headword|meanings", then for each meaning a line
// "(part of speech)|term|term ...", where a term may carry an annotation such as "(generic term)".
#include <string>
#include <vector>

namespace kiv
{

enum class TermKind { Synonym, Similar, Related, Generic, Antonym };

struct MythesTerm {
    std::string text; // without its annotation
    TermKind kind = TermKind::Synonym;
    // Which meaning of the entry lists it, 0 for the first. Meanings come by part of speech,
    // and within one part of speech the most frequent comes first.
    int meaning = 0;
};

struct MythesEntry {
    std::string headword;
    std::string partOfSpeech; // of the first meaning, as written ("(adj)")
    int meanings = 0;
    std::vector<std::string> meaningPartsOfSpeech; // of each meaning, in file order
    std::vector<MythesTerm> terms;                 // all meanings' terms, first meaning first
};

class MythesData
{
  public:
    // Reads the whole file; false with a message naming the file and line when it cannot.
    bool Read(const std::string &path, std::string &error);

    const std::vector<MythesEntry> &Entries() const { return entries_; }

    // A term as it stands in a meaning line, its annotation taken off and told by its kind.
    static MythesTerm ParseTerm(const std::string &field);

  private:
    std::vector<MythesEntry> entries_;
};

} // namespace kiv
