// kivdict: builds, reads and queries the spelling dictionaries from the command line.
#include "TextInput.h"
#include "edit/QuotePrefix.h"
#include "platform/DataFiles.h"
#include "platform/StandardOptions.h"
#include "spell/Dictionary.h"
#include "spell/DictionaryWriter.h"
#include "spell/SpellLookup.h"
#include "spell/Suggestions.h"
#include "spell/WordFrequencies.h"
#include "spell/WordKey.h"
#include "spell/WordScanner.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

// For files that cannot be read or written and for words that cannot be added; bad arguments go
// through kiv::UsageError instead.
constexpr int kExitFailure = 1;
constexpr const char *kProgram = "kivdict";

constexpr const char *kHelp =
    "usage: kivdict COMMAND [ARGUMENTS]\n"
    "Builds, reads and queries Kivet Editor's spelling dictionaries.\n"
    "\n"
    "  build [--apostrophe-stems] WORDLIST... OUT\n"
    "                        make a main dictionary from UTF-8 word lists\n"
    "  frequencies OUT SIZE=WORDLIST[,WORDLIST...]...\n"
    "                        make the commonness file from word lists by size\n"
    "  dump DICT             print every word of a main dictionary\n"
    "  list [-d DIR] < TEXT  print the words the spelling checker would flag\n"
    "  suggest [-d DIR] WORD print up to ten suggestions, best first\n"
    "  add [-d DIR] WORD     add WORD to the user dictionary\n"
    "  --help                show this help and exit\n"
    "  --version             show the version and exit\n"
    "\n"
    "-d DIR uses DIR/TOVDICT.BIN and DIR/TOVUSER.BIN; without it the data-file search order\n"
    "applies. Exit status: 0 done, 1 a file could not be read or written, 2 bad arguments.\n";

// Writes by length, so the text need not end in a 0 byte.
void PrintLine(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

using Arguments = kiv::CommandArguments;

// Shared by list, suggest and add. It has to stand above kCommands, which copies it while the
// program starts: objects in one source file are initialized from top to bottom.
const std::vector<kiv::OptionSpec> kDirectoryOption = {{"-d", "a folder"}};

// Opens the dictionaries from -d DIR or by the search order with the tool's own directory;
// false, after saying which file is missing, when there is no main dictionary.
bool OpenDictionary(kiv::Dictionary &dictionary, const std::string &directory)
{
    // An empty directory means that -d was not given.
    if (!directory.empty()) {
        const std::string path = kiv::JoinPath(directory, kiv::kMainDictionaryName);
        if (dictionary.OpenFile(path) != 0) {
            std::fprintf(stderr, "kivdict: cannot open the main dictionary %s: %s\n", path.c_str(),
                         std::strerror(errno));
            return false;
        }
    } else if (dictionary.Open(kiv::ProgramDirectory()) != 0) {
        std::string tried;
        // Builds the candidate list only for the message, so the user sees each place that was
        // searched.
        for (const std::string &candidate :
             kiv::DataFileCandidates(kiv::kMainDictionaryName, kiv::ProgramDirectory()))
            tried += (tried.empty() ? "" : ", ") + candidate;
        std::fprintf(stderr, "kivdict: main dictionary %s not found (tried %s)\n", kiv::kMainDictionaryName,
                     tried.c_str());
        return false;
    }
    // A damaged dictionary is only reported; the function still returns true and the command goes
    // on with what can be read.
    if (!dictionary.HeaderComplete())
        std::fprintf(stderr, "kivdict: warning: %s is damaged: its tables are cut short\n",
                     dictionary.MainPath().c_str());
    return true;
}

// Changes only a to z. Bytes of 0x80 and above stay as they are, so UTF-8 sequences are not
// broken, and the locale plays no part.
std::string UpperCaseAscii(std::string text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Writes the bytes to a temporary file beside `path` and renames it over `path`, so that a failed
// build never leaves half a dictionary under the real name.
bool WriteFileWhole(const std::string &path, const std::string &bytes)
{
    // The temporary file lies in the same folder because rename cannot move a file to another file
    // system.
    const std::string temp = path + ".tmp";
    std::FILE *out = std::fopen(temp.c_str(), "wb");
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Closed even after a failed write, so the stream is not leaked. fclose writes out what is
    // still buffered, so its result counts as much as that of fwrite.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        // remove may change errno, and the callers print it as the reason for the failure.
        const int saved = errno;
        std::remove(temp.c_str());
        errno = saved;
        return false;
    }
    return true;
}

// Splits at "\n" only, so a "\r" before it stays in the line. "a\n\nb\n" gives "a", "" and "b":
// empty lines are kept, but a final line end does not add one. Empty input gives no lines.
std::vector<std::string> SplitLines(const std::string &bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The lines of a word list file; false, after saying why, when it cannot be read.
bool ReadWordList(const std::string &path, std::vector<std::string> &lines)
{
    std::FILE *list = std::fopen(path.c_str(), "rb");
    if (list == nullptr) {
        std::fprintf(stderr, "kivdict: cannot open the word list %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    const auto bytes = kiv::ReadAllBytes(list);
    // Closes before the result is checked, so both ways out leave no open file.
    std::fclose(list);
    if (!bytes) {
        std::fprintf(stderr, "kivdict: cannot read the word list %s\n", path.c_str());
        return false;
    }
    // Appends to what the caller already has, which lets Build and Frequencies gather several
    // files in one vector.
    for (std::string &line : SplitLines(*bytes))
        lines.push_back(std::move(line));
    return true;
}

// Gathers the lines of all lists before preparing them together, and writes only after each list
// has been read, so an unreadable list leaves an existing OUT untouched. The last operand is OUT
// and the ones before it are the lists; there must be at least one operand, since back() needs an
// element.
int Build(const Arguments &args)
{
    const bool stems = args.Has("--apostrophe-stems");
    std::vector<std::string> files = args.operands;
    const std::string out = files.back();
    files.pop_back();
    std::vector<std::string> lines;
    for (const std::string &file : files)
        if (!ReadWordList(file, lines))
            return kExitFailure;
    const kiv::PreparedWords prepared = kiv::PrepareWordList(lines, stems);
    if (!WriteFileWhole(out, kiv::WriteDictionary(prepared.words))) {
        std::fprintf(stderr, "kivdict: cannot write the dictionary %s: %s\n", out.c_str(),
                     std::strerror(errno));
        return kExitFailure;
    }
    // Goes to standard error, as the warnings do, which keeps standard output for the results of
    // the commands.
    std::fprintf(stderr, "kivdict: %zu words written to %s; %zu words skipped that the format cannot hold\n",
                 prepared.words.size(), out.c_str(), prepared.skipped);
    return 0;
}

// The commonness file from word lists by size: each argument SIZE=LIST[,LIST...] names the lists
// of one size; a word takes the smallest size that holds it.
int Frequencies(const Arguments &args)
{
    std::vector<kiv::SizedWordList> tiers;
    // Operand 0 is the output file, so the sizes start at 1.
    for (std::size_t i = 1; i < args.operands.size(); ++i) {
        const std::string &arg = args.operands[i];
        const auto equals = arg.find('=');
        char *end = nullptr;
        // Without a "=" the size becomes 0 and the first test below rejects it, before the null
        // `end` is compared.
        const long size = equals == std::string::npos ? 0 : std::strtol(arg.c_str(), &end, 10);
        // The number must reach exactly to the "=": in "35=a,b" strtol stops at index 2, where the
        // "=" stands, while in "35x=a" it stops at the "x" and the argument is refused.
        if (size <= 0 || size >= kiv::kUnlistedSize || end != arg.c_str() + equals)
            return kiv::UsageError(kProgram,
                                   "frequencies: \"" + arg + "\" is not SIZE=WORDLIST[,WORDLIST...]");
        kiv::SizedWordList tier;
        tier.size = static_cast<int>(size);
        // The "<=" lets an empty name through as a file name: "10=" and "10=a," both end in an
        // attempt to open "", which fails and stops the command instead of being skipped.
        for (std::size_t start = equals + 1; start <= arg.size();) {
            std::size_t comma = arg.find(',', start);
            if (comma == std::string::npos)
                comma = arg.size();
            if (!ReadWordList(arg.substr(start, comma - start), tier.words))
                return kExitFailure;
            start = comma + 1;
        }
        tiers.push_back(std::move(tier));
    }
    if (!WriteFileWhole(args.operands[0], kiv::WriteFrequencyText(tiers))) {
        std::fprintf(stderr, "kivdict: cannot write the frequency file %s: %s\n", args.operands[0].c_str(),
                     std::strerror(errno));
        return kExitFailure;
    }
    return 0;
}

// Goes through the buckets, one for each pair of first letters, from AA on, and prints the words
// in the order in which they are stored. A damaged file gives warnings and whatever can still be
// read; only a file that cannot be opened makes the command fail.
int Dump(const Arguments &args)
{
    const char *path = args.operands[0].c_str();
    kiv::Dictionary dictionary;
    if (dictionary.OpenFile(path) != 0) {
        std::fprintf(stderr, "kivdict: cannot open the main dictionary %s: %s\n", path, std::strerror(errno));
        return kExitFailure;
    }
    if (!dictionary.HeaderComplete())
        std::fprintf(stderr, "kivdict: warning: %s is damaged: its tables are cut short\n", path);
    std::string word;
    for (int a = 0; a < kiv::kLetterCount; ++a) {
        for (int b = 0; b < kiv::kLetterCount; ++b) {
            // Each bucket is read from its own start, so the reader must not carry over a word
            // from the bucket before.
            dictionary.ResetPreviousWord();
            dictionary.SeekBucket(dictionary.BucketStart(a, b));
            for (int32_t left = dictionary.BucketCount(a, b); left > 0; --left) {
                if (!dictionary.ReadWord(word)) {
                    std::fprintf(stderr, "kivdict: warning: %s ends inside bucket %c%c\n", path, 'A' + a,
                                 'A' + b);
                    // Leaves only this bucket; the next one is looked up by its own start and
                    // still tried.
                    break;
                }
                // ReadWord gives the word as stored, and ExpandWord turns it in place into the
                // form to print.
                dictionary.ExpandWord(word);
                PrintLine(word);
            }
        }
    }
    return 0;
}

int List(const Arguments &args)
{
    kiv::Dictionary dictionary;
    if (!OpenDictionary(dictionary, args.Value("-d")))
        return kExitFailure;
    const auto bytes = kiv::ReadAllBytes(stdin);
    if (!bytes) {
        std::fprintf(stderr, "kivdict: cannot read the text from standard input\n");
        return kExitFailure;
    }
    std::u16string text = kiv::DecodeText(*bytes);
    // A CR alone ends a line as well, as in the edit control and kivfmt; lines are looked at one
    // by one for their quote prefix. The text keeps its length, so positions stay as they are.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
            text[i] = u'\n';
    // A text repeats its words; each distinct word is looked up once per run.
    std::unordered_map<std::string, bool> verdicts;
    // The spans are positions in `text`, and `found` below only refers to it, so the text must not
    // change during the scan.
    kiv::ForEachCheckableWord(text, kiv::QuotePrefixLength, [&](kiv::WordSpan span) {
        const std::u16string_view found(text.data() + span.offset, span.length);
        // The verdicts are kept by upper-case word, so "Teh" and "teh" share one lookup.
        std::string upper = kiv::UpperCaseWord(found);
        auto known = verdicts.find(upper);
        if (known == verdicts.end()) {
            // The lookup gets a copy, so the map key stays the string that find() searches for,
            // even if the lookup alters its argument.
            std::string key = upper;
            known = verdicts.emplace(std::move(upper), kiv::IsMisspelled(dictionary, key)).first;
        }
        // Runs for every occurrence, not just the first: a flagged word is printed as often as it
        // appears, in its own spelling.
        if (known->second) {
            // Words are ASCII letters and digits, so each position is one byte.
            std::string asWritten(found.begin(), found.end());
            PrintLine(asWritten);
        }
    });
    return 0;
}

int Suggest(const Arguments &args)
{
    kiv::Dictionary dictionary;
    if (!OpenDictionary(dictionary, args.Value("-d")))
        return kExitFailure;
    std::string word = UpperCaseAscii(args.operands[0]);
    // The result is picked up from the shared suggestion table, so the table must be read before
    // suggestions for another word are built.
    kiv::BuildSuggestions(dictionary, word);
    for (const std::string &suggestion : kiv::TheSuggestionTable().words) {
        // Unused places in the table are empty strings.
        if (!suggestion.empty())
            PrintLine(suggestion);
    }
    return 0;
}

int Add(const Arguments &args)
{
    // Only a trial: NormalizeWord leaves the key empty when the word cannot be stored. It runs
    // before the dictionary is opened, so such a word is refused even when no dictionary is found.
    // AddUserWord below gets the upper-case word, not this key.
    std::string key = UpperCaseAscii(args.operands[0]);
    kiv::NormalizeWord(key);
    if (key.empty()) {
        std::fprintf(stderr, "kivdict: %s cannot be added: a word must begin with two letters\n",
                     args.operands[0].c_str());
        return kExitFailure;
    }
    kiv::Dictionary dictionary;
    if (!OpenDictionary(dictionary, args.Value("-d")))
        return kExitFailure;
    if (dictionary.AddUserWord(UpperCaseAscii(args.operands[0])) != 0) {
        std::fprintf(stderr, "kivdict: cannot rewrite the user dictionary %s; it is unchanged\n",
                     dictionary.UserPath().c_str());
        return kExitFailure;
    }
    return 0;
}

// The commands, with the options and operands each takes. To add one, give it a line here and a
// line in the help text.
const std::vector<kiv::ProgramCommand> kCommands = {
    {"build", {{"--apostrophe-stems", ""}}, {"WORDLIST...", "OUT"}, Build},
    {"frequencies", {}, {"OUT", "SIZE=WORDLIST..."}, Frequencies},
    {"dump", {}, {"DICT"}, Dump},
    {"list", kDirectoryOption, {}, List},
    {"suggest", kDirectoryOption, {"WORD"}, Suggest},
    {"add", kDirectoryOption, {"WORD"}, Add},
};

} // namespace

int main(int argc, char **argv)
{
    // Static because stdout goes on using the buffer after main has returned, when the streams are
    // closed at exit. setvbuf must come before the first output.
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    const int result = kiv::RunProgramCommand(kProgram, kHelp, kCommands, argc, argv);
    // Writes out what is still buffered while a failure, such as a full disk, can still be
    // reported; it then replaces the result of the command.
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "kivdict: cannot write to standard output: %s\n", std::strerror(errno));
        return kExitFailure;
    }
    return result;
}
