/*
 * Parses a thesaurus file line by line into entries held in memory. A headword line announces how
 * many meaning lines follow, and exactly that many are consumed before the next headword is looked
 * for, so a wrong count puts the reader out of step and usually ends in an error. Each meaning
 * line is split at its bars; the terms of all meanings go into one flat list, each tagged with the
 * index of its meaning. The first malformed line stops the reading, and the entries before it stay
 * in the object, so the return value must be checked before they are used.
 */
#include "MythesData.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>

namespace kiv
{

namespace
{

// The annotations a term may carry, and what each makes of it.
struct Annotation {
    // Begins with the blank before the bracket, so that cutting it off leaves no trailing blank on
    // the term.
    const char *suffix;
    TermKind kind;
};
constexpr Annotation Annotations[] = {
    {" (generic term)", TermKind::Generic},
    {" (similar term)", TermKind::Similar},
    {" (related term)", TermKind::Related},
    {" (antonym)", TermKind::Antonym},
};

bool EndsWith(const std::string &text, const char *suffix)
{
    const std::size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

std::vector<std::string> SplitFields(const std::string &line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        // Empty fields are kept: "a||b" gives "a", "" and "b", and an empty line gives one empty
        // field.
        fields.push_back(line.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos)
            return fields;
        start = bar + 1;
    }
}

} // namespace

MythesTerm MythesData::ParseTerm(const std::string &field)
{
    // At most one annotation is taken off: "big (similar term)" becomes "big" of kind Similar.
    // Other bracketed text stays part of the term, which then counts as a synonym.
    for (const Annotation &a : Annotations)
        if (EndsWith(field, a.suffix))
            return {field.substr(0, field.size() - std::strlen(a.suffix)), a.kind};
    return {field, TermKind::Synonym};
}

bool MythesData::Read(const std::string &path, std::string &error)
{
    entries_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Error " + std::to_string(errno) + " opening " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string line;
    std::size_t lineNo = 1;
    std::getline(in, line); // the character set; only ASCII terms are kept, so it does not matter
    // Captures the line number by reference, so the message names the line last read at the time
    // of the failure.
    auto fail = [&](const std::string &what) {
        error = path + ", line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // A CR left from a CR LF line end would keep the count from ending at the line's end, and
        // a last term from matching its annotation.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // Splits at the last bar, so a headword may itself contain one.
        const std::size_t bar = line.rfind('|');
        MythesEntry entry;
        const char *countEnd = line.data() + line.size();
        // The number must run to the end of the line, so "happy|4x" is refused. from_chars accepts
        // a minus sign, hence the separate test for negative counts.
        if (bar == std::string::npos || bar == 0 ||
            std::from_chars(line.data() + bar + 1, countEnd, entry.meanings).ptr != countEnd ||
            entry.meanings < 0)
            return fail("expected \"headword|number of meanings\"");
        entry.headword = line.substr(0, bar);
        for (int m = 0; m < entry.meanings; ++m) {
            if (!std::getline(in, line))
                return fail("the file ends inside the meanings of \"" + entry.headword + "\"");
            ++lineNo;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const std::vector<std::string> fields = SplitFields(line);
            if (fields.size() < 2 || fields[0].empty() || fields[0].front() != '(')
                return fail("expected \"(part of speech)|term|...\"");
            if (m == 0)
                entry.partOfSpeech = fields[0];
            // Added for every meaning, even one whose term fields are all empty, so that index m
            // here matches the meaning stored in the terms.
            entry.meaningPartsOfSpeech.push_back(fields[0]);
            for (std::size_t f = 1; f < fields.size(); ++f)
                if (!fields[f].empty()) {
                    entry.terms.push_back(ParseTerm(fields[f]));
                    // ParseTerm sees a single field and leaves the meaning at 0, so it is filled
                    // in here.
                    entry.terms.back().meaning = m;
                }
        }
        entries_.push_back(std::move(entry));
    }
    if (entries_.empty()) {
        error = path + ": no thesaurus entries (\"headword|number of meanings\" lines)";
        return false;
    }
    return true;
}

} // namespace kiv
