// Words per second of `kivdict list` and of `hunspell -d en_US -l` on the same large English text:
// plain-text documentation from /usr/share/common-licenses and /usr/share/doc, about 20 MB.
// Usage: bench_spell [MEGABYTES]   (kivdict and TOVDICT.BIN are taken from this program's directory)
#include "TimedRun.h"
#include "platform/DataFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Documentation that is not running English text, or not text at all.
bool HasSkippedExtension(const fs::path &path)
{
    static const std::vector<std::string> skipped = {
        ".gz",  ".bz2", ".xz",  ".zip",  ".html", ".htm", ".xml", ".js", ".css", ".png", ".gif",
        ".jpg", ".svg", ".pdf", ".json", ".py",   ".c",   ".h",   ".pl", ".sh",  ".el",  ".tex"};
    const std::string ext = path.extension().string();
    return std::find(skipped.begin(), skipped.end(), ext) != skipped.end();
}

// Plain text: no NUL byte and at least 97% printable ASCII or whitespace.
bool LooksLikePlainText(const std::string &bytes)
{
    // An empty file is refused here, which BuildCorpus relies on when it looks at the last byte it
    // appended; a file that cannot be opened reads as empty and drops out the same way.
    if (bytes.empty() || bytes.find('\0') != std::string::npos)
        return false;
    // Bytes are counted, not characters, so one two-byte UTF-8 letter counts twice against the
    // limit. A 10,000-byte file with 100 such letters has 9,800 printable bytes and passes, as
    // 9,700 are enough.
    const auto printable = std::count_if(bytes.begin(), bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= 0x20 && u < 0x7F) || c == '\n' || c == '\t' || c == '\r';
    });
    return static_cast<double>(printable) >= 0.97 * static_cast<double>(bytes.size());
}

std::vector<fs::path> FilesUnder(const fs::path &root)
{
    std::vector<fs::path> files;
    std::error_code ec;
    // A root that cannot be opened gives an empty list, and an error while advancing ends the walk
    // with the files found so far. The increment sets ec anew, so a failed query on one entry does
    // not stop the loop.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // is_regular_file follows links, so the second test is what keeps a linked file from
        // adding its text again.
        if (it->is_regular_file(ec) && !it->is_symlink(ec) && !HasSkippedExtension(it->path()))
            files.push_back(it->path());
    }
    // Directory order is unspecified, and BuildCorpus stops once it has enough, so sorting keeps
    // the choice of files the same on an unchanged system.
    std::sort(files.begin(), files.end());
    return files;
}

std::string BuildCorpus(std::size_t wanted)
{
    std::string corpus;
    for (const char *root : {"/usr/share/common-licenses", "/usr/share/doc"}) {
        for (const fs::path &file : FilesUnder(root)) {
            std::ifstream in(file, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!LooksLikePlainText(bytes))
                continue;
            corpus += bytes;
            // Without this newline the last word of one file and the first of the next would merge
            // into one.
            if (corpus.back() != '\n')
                corpus += '\n';
            // Files are taken whole, so the corpus may exceed the wanted size by part of the last
            // file; it stays smaller when both roots run out first.
            if (corpus.size() >= wanted)
                return corpus;
        }
    }
    return corpus;
}

// Words as `wc -w` counts them: the same count is the numerator for both programs.
std::size_t CountWords(const std::string &text)
{
    std::size_t words = 0;
    bool inWord = false;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
        // A word is counted at its first character: "ab  c" adds 1 at 'a', 0 at 'b' and 1 at 'c',
        // giving 2.
        words += (!space && !inWord) ? 1 : 0;
        inWord = !space;
    }
    return words;
}

struct Timing {
    double seconds = 0;
    std::size_t flagged = 0;
};

// The program's wall time and the number of lines it printed.
std::optional<Timing> TimeProgram(const std::vector<std::string> &argv, const std::string &input,
                                  const std::string &output)
{
    const auto times = kivbench::TimedRun(argv, input, output);
    if (!times)
        return std::nullopt;
    Timing timing;
    timing.seconds = times->wall;
    std::ifstream out(output);
    std::string line;
    // The output is read after the clock has stopped, so counting its lines does not add to the
    // measured time.
    while (std::getline(out, line))
        ++timing.flagged;
    return timing;
}

} // namespace

int main(int argc, char **argv)
{
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 20.0;
    const std::string bin = kiv::ProgramDirectory();
    const std::string corpus = BuildCorpus(static_cast<std::size_t>(megabytes * 1e6));
    const std::size_t words = CountWords(corpus);

    char dir[] = "/tmp/bench-spell-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        std::perror("bench_spell: mkdtemp");
        return 1;
    }
    const std::string input = std::string(dir) + "/corpus.txt";
    // The temporary stream is closed at the end of this statement, so the corpus is flushed before
    // either program opens it.
    std::ofstream(input, std::ios::binary) << corpus;
    std::printf("corpus: %.1f MB, %zu words\n", static_cast<double>(corpus.size()) / 1e6, words);

    const auto kivdict =
        TimeProgram({bin + "kivdict", "list", "-d", bin}, input, std::string(dir) + "/kivdict.out");
    const auto hunspell =
        TimeProgram({"hunspell", "-d", "en_US", "-l"}, input, std::string(dir) + "/hunspell.out");
    // Both outputs are already counted, and removing the directory before the check clears it
    // after a failed run too.
    fs::remove_all(dir);
    if (!kivdict || !hunspell)
        return 1;
    const double kivRate = static_cast<double>(words) / kivdict->seconds;
    const double hunRate = static_cast<double>(words) / hunspell->seconds;
    std::printf("kivdict list:        %7.2f s  %10.0f words/s  (%zu flagged)\n", kivdict->seconds, kivRate,
                kivdict->flagged);
    std::printf("hunspell -d en_US -l: %6.2f s  %10.0f words/s  (%zu flagged)\n", hunspell->seconds, hunRate,
                hunspell->flagged);
    // Both rates share the same word count, so this equals hunspell's seconds divided by
    // kivdict's: 3 s against 0.5 s prints 6.0.
    std::printf("ratio: kivdict is %.1f times as fast (goal: at least 4)\n", kivRate / hunRate);
    return 0;
}
