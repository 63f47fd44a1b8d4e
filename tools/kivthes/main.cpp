// kivthes: builds, dumps and searches thesaurus files.
#include "MythesData.h"
#include "ThesaurusSelector.h"
#include "platform/DataFiles.h"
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

constexpr int ExitFound = 0;
constexpr int ExitNotFound = 1;
constexpr int ExitError = 2;

const char Usage[] = "usage: kivthes build [--words WORDLIST[,WORDLIST...]]... MYTHES_DAT OUT\n"
                     "       kivthes dump FILE\n"
                     "       kivthes lookup [-d DIR] WORD\n"
                     "       kivthes more [-d DIR] WORD\n";

int UsageError()
{
    std::fputs(Usage, stderr);
    return ExitError;
}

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
    for (const char c : bytes)
        out.push_back(static_cast<unsigned char>(c));
    return out;
}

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
int Build(const std::vector<std::string> &args)
{
    std::vector<std::string> tiers;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--words" && i + 1 < args.size())
            tiers.push_back(args[++i]);
        else
            files.push_back(args[i]);
    }
    if (files.size() != 2)
        return UsageError();
    kiv::MythesData data;
    std::string error;
    if (!data.Read(files[0], error)) {
        std::fprintf(stderr, "kivthes: %s\n", error.c_str());
        return ExitError;
    }
    kiv::ThesaurusSelector selector(data.Entries());
    for (const std::string &tier : tiers) {
        std::vector<std::string> words;
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = tier.find(',', start);
            if (!ReadWordList(tier.substr(start, comma == std::string::npos ? comma : comma - start), words))
                return ExitError;
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        selector.AddWordTier(words);
    }
    const std::vector<kiv::ThesaurusRecord> records = selector.Select();
    if (records.empty()) {
        std::fprintf(stderr, "kivthes: %s: no headword with synonyms that a thesaurus file can store\n",
                     files[0].c_str());
        return ExitError;
    }
    kiv::ThesaurusWriter writer;
    std::size_t synonyms = 0;
    for (const kiv::ThesaurusRecord &record : records) {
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

int Dump(const std::vector<std::string> &args)
{
    if (args.size() != 1)
        return UsageError();
    kiv::ThesaurusFile file;
    if (!file.Open(args[0])) {
        std::fprintf(stderr, "kivthes: error %d opening %s: %s\n", errno, args[0].c_str(),
                     std::strerror(errno));
        return ExitError;
    }
    kiv::ThesaurusBlock block{};
    for (unsigned n = 1; n <= kiv::ThesaurusMaxDataBlocks && file.ReadBlock(n, block) > 0; ++n)
        for (const std::u16string &record : kiv::RecordsOfText(kiv::DecodeBlock(block)))
            std::printf("%s\n", Narrow(record).c_str());
    return ExitFound;
}

// lookup and more: [-d DIR] WORD. Without -d the data-file search order applies.
int Search(const std::vector<std::string> &args, bool more)
{
    std::string dir;
    std::string word;
    if (args.size() == 3 && args[0] == "-d") {
        dir = args[1];
        word = args[2];
    } else if (args.size() == 1) {
        word = args[0];
    } else {
        return UsageError();
    }
    kiv::Thesaurus thesaurus;
    if (dir.empty()) {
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
    int status = ExitNotFound;
    while (thesaurus.FindMore(key)) {
        std::printf("%s\n", Narrow(thesaurus.Record()).c_str());
        status = ExitFound;
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return UsageError();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "build")
        return Build(args);
    if (command == "dump")
        return Dump(args);
    if (command == "lookup")
        return Search(args, false);
    if (command == "more")
        return Search(args, true);
    return UsageError();
}
