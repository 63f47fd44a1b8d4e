// kivthes: builds, dumps and searches thesaurus files.
#include "MythesData.h"
#include "ThesaurusSelector.h"
#include "platform/DataFiles.h"
#include "platform/StandardOptions.h"
#include "thesaurus/Thesaurus.h"
#include "thesaurus/ThesaurusFile.h"
#include "thesaurus/ThesaurusFormat.h"
#include "thesaurus/ThesaurusWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Turns a MyThes data file into a thesaurus file and reads such files back from the command line.
// Each command is a function that takes the parsed arguments and returns one of the exit statuses
// below; the table near the end ties it to its name, options and operands, and main hands that
// table to the shared command runner. Building passes entries through the selector, which picks
// and orders the records, and then the writer. Dumping walks the file block by block, while the
// two search commands go through the Thesaurus class and differ only in how often they ask it.
constexpr int ExitFound = 0;
constexpr int ExitNotFound = 1;
constexpr int ExitError = 2;

constexpr const char *Program = "kivthes";

const char Help[] =
    "usage: kivthes COMMAND [ARGUMENTS]\n"
    "Builds, dumps and searches Kivet Editor's thesaurus files.\n"
    "\n"
    "  build [--words LIST[,LIST...]]... MYTHES_DAT OUT\n"
    "                      build a thesaurus; each --words is one tier, commonest first\n"
    "  dump FILE           print every record in file order, one a line\n"
    "  lookup [-d DIR] WORD  print the record the editor's look-up finds\n"
    "  more [-d DIR] WORD  print every record the editor's \"more\" search finds, in turn\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "A record prints as HEADWORD,SYNONYM,SYNONYM,... -d DIR reads DIR/TOVTHSRS.BIN; without it\n"
    "the data-file search order applies. Exit status: 0 found or done, 1 nothing found,\n"
    "2 error (the message names the file) or bad arguments.\n";

using Arguments = kiv::CommandArguments;

// Works on single UTF-16 units, so a character stored as a surrogate pair prints as two question
// marks.
std::string Narrow(const std::u16string &text)
{
    std::string out;
    for (const char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// The word as the editor would hand it over; bytes beyond ASCII can never match and stay apart.
std::u16string Widen(const std::string &bytes)
{
    std::u16string out;
    // The cast to unsigned char prevents sign extension: where char is signed, byte 0xE9 would
    // otherwise become 0xFFE9 instead of 0x00E9.
    for (const char c : bytes)
        out.push_back(static_cast<unsigned char>(c));
    return out;
}

// Appends to words without clearing it, which lets Build gather several lists into one tier. Lines
// go in as read, without trimming or case changes.
bool ReadWordList(const std::string &path, std::vector<std::string> &words)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "kivthes: error %d opening %s: %s\n", errno, path.c_str(), std::strerror(errno));
        return false;
    }
    for (std::string line; std::getline(in, line);)
        words.push_back(line);
    return true;
}

// Each --words names the lists of one tier of words, the most common tier first: the headwords
// are the words of the tiers, and the commoner words go first.
int Build(const Arguments &args)
{
    const std::vector<std::string> &files = args.operands;
    kiv::MythesData data;
    std::string error;
    if (!data.Read(files[0], error)) {
        std::fprintf(stderr, "kivthes: %s\n", error.c_str());
        return ExitError;
    }
    kiv::ThesaurusSelector selector(data.Entries());
    // Tiers are added in command-line order, which the selector takes as commonest first. Without
    // any --words no tier is added, and the headwords are not limited to word lists.
    for (const std::string &tier : args.Values("--words")) {
        std::vector<std::string> words;
        std::size_t start = 0;
        for (;;) {
            // Splits the value at its commas. For "a.txt,b.txt" the first pass finds the comma at
            // 5 and reads "a.txt"; the second starts at 6, finds none and takes the rest, since a
            // count of npos means up to the end.
            const std::size_t comma = tier.find(',', start);
            if (!ReadWordList(tier.substr(start, comma == std::string::npos ? comma : comma - start), words))
                return ExitError;
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        // Called once per --words, after all its lists are read, because every call opens a new,
        // rarer tier.
        selector.AddWordTier(words);
    }
    const std::vector<kiv::ThesaurusRecord> records = selector.Select();
    // Stops before anything is written, so an empty selection leaves no new output file.
    if (records.empty()) {
        std::fprintf(stderr, "kivthes: %s: no headword with synonyms that a thesaurus file can store\n",
                     files[0].c_str());
        return ExitError;
    }
    kiv::ThesaurusWriter writer;
    std::size_t synonyms = 0;
    for (const kiv::ThesaurusRecord &record : records) {
        // A refused record is reported and skipped, and the build goes on. Its synonyms stay out
        // of the total printed at the end.
        const auto result = writer.Add(record);
        if (result != kiv::ThesaurusWriter::AddResult::Added) {
            std::fprintf(stderr, "kivthes: %s: record %s left out: %s\n", files[1].c_str(),
                         record.headword.c_str(), kiv::ThesaurusWriter::Describe(result));
            continue;
        }
        synonyms += record.synonyms.size();
    }
    if (!writer.WriteFile(files[1], error)) {
        std::fprintf(stderr, "kivthes: %s\n", error.c_str());
        return ExitError;
    }
    std::printf("%s: %zu headwords, %zu synonyms, %zu data blocks\n", files[1].c_str(), writer.Records(),
                synonyms, writer.DataBlocks());
    return ExitFound;
}

int Dump(const Arguments &args)
{
    const std::string &path = args.operands[0];
    kiv::ThesaurusFile file;
    if (!file.Open(path)) {
        std::fprintf(stderr, "kivthes: error %d opening %s: %s\n", errno, path.c_str(), std::strerror(errno));
        return ExitError;
    }
    kiv::ThesaurusBlock block{};
    // Data blocks are numbered from 1. The walk ends at the first read that yields nothing, or
    // after the largest block number the format allows.
    for (unsigned n = 1; n <= kiv::ThesaurusMaxDataBlocks && file.ReadBlock(n, block) > 0; ++n)
        for (const std::u16string &record : kiv::RecordsOfText(kiv::DecodeBlock(block)))
            std::printf("%s\n", Narrow(record).c_str());
    return ExitFound;
}

// lookup and more: [-d DIR] WORD. Without -d the data-file search order applies.
int Search(const Arguments &args, bool more)
{
    const std::string dir = args.Value("-d");
    const std::string &word = args.operands[0];
    kiv::Thesaurus thesaurus;
    if (dir.empty()) {
        // Kept in a variable so that the failure message lists candidates for the same folder the
        // search used.
        const std::string programDir = kiv::ProgramDirectory();
        if (!thesaurus.Open(programDir)) {
            std::fprintf(stderr, "kivthes: %s not found; tried:", kiv::ThesaurusFileName);
            for (const std::string &candidate : kiv::DataFileCandidates(kiv::ThesaurusFileName, programDir))
                std::fprintf(stderr, " %s", candidate.c_str());
            std::fputc('\n', stderr);
            return ExitError;
        }
    } else {
        const std::string path = kiv::JoinPath(dir, kiv::ThesaurusFileName);
        if (!thesaurus.OpenFile(path)) {
            std::fprintf(stderr, "kivthes: error %d opening %s: %s\n", errno, path.c_str(),
                         std::strerror(errno));
            return ExitError;
        }
    }
    std::u16string key = Widen(word);
    if (!more) {
        if (!thesaurus.LookUp(key))
            return ExitNotFound;
        std::printf("%s\n", Narrow(thesaurus.Record()).c_str());
        return ExitFound;
    }
    // Stays at not found unless the loop prints at least one record. Each call uses the same
    // thesaurus object and key, and the first false ends the search.
    int status = ExitNotFound;
    while (thesaurus.FindMore(key)) {
        std::printf("%s\n", Narrow(thesaurus.Record()).c_str());
        status = ExitFound;
    }
    return status;
}

// Gives the table a function taking only the arguments, with the search mode fixed.
int LookUp(const Arguments &args)
{
    return Search(args, false);
}

int More(const Arguments &args)
{
    return Search(args, true);
}

// The commands, with the options and operands each takes. To add one, give it a line here and a
// line in the help text.
const std::vector<kiv::ProgramCommand> Commands = {
    {"build", {{"--words", "a list of word lists"}}, {"MYTHES_DAT", "OUT"}, Build},
    {"dump", {}, {"FILE"}, Dump},
    {"lookup", {{"-d", "a folder"}}, {"WORD"}, LookUp},
    {"more", {{"-d", "a folder"}}, {"WORD"}, More},
};

} // namespace

int main(int argc, char **argv)
{
    return kiv::RunProgramCommand(Program, Help, Commands, argc, argv);
}
