// Time of "File from beginning" over a large text without misspellings (about 10 MB of English
// documentation from /usr/share, every word the shipped dictionary does not hold replaced by "the"):
//   pass   the engine's pass over the lines in memory,
//   menu   the Tools menu item on a document of the real main window (offscreen),
//   peer   hunspell -l on the same text, for scale (it checks the same words in a batch).
// Runs are interleaved; each line prints the median and the spread (fastest .. slowest).
//   bench_spell_pass [MEGABYTES] [RUNS]    (TOVDICT.BIN is taken from this program's directory)
#include "app/Editor.h"
#include "document/Document.h"
#include "edit/MleWindow.h"
#include "edit/QuotePrefix.h"
#include "platform/DataFiles.h"
#include "spell/Dictionary.h"
#include "spell/PickWordForm.h"
#include "spell/SpellCheckPass.h"
#include "spell/SpellLookup.h"
#include "spell/SpellText.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Plain-text documentation: files without an extension or ending in .txt, mostly printable ASCII.
std::string ReadDocumentation(std::size_t wanted)
{
    // Whole files are appended until the wanted size is reached, so the text usually runs a little
    // past it; when both directories are used up first, it comes out shorter.
    std::string text;
    for (const char *root : {"/usr/share/common-licenses", "/usr/share/doc"}) {
        // With an error code the walk does not throw: an error on opening or advancing ends the
        // walk of this directory, and the files found so far are still used.
        std::error_code ec;
        std::vector<fs::path> files;
        for (auto it =
                 fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec) && !it->is_symlink(ec) &&
                (it->path().extension().empty() || it->path().extension() == ".txt"))
                files.push_back(it->path());
        // A directory walk has no fixed order; sorting gives the same text on every run over the
        // same files.
        std::sort(files.begin(), files.end());
        for (const fs::path &file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const auto odd = std::count_if(bytes.begin(), bytes.end(), [](char c) {
                return (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') ||
                       static_cast<unsigned char>(c) > 0x7E;
            });
            // More than one odd byte in a hundred drops the file: of 10,000 bytes, 100 odd ones
            // pass (10,000 > 10,000 is false) and 101 do not.
            if (bytes.empty() || odd * 100 > static_cast<long>(bytes.size()))
                continue;
            text += bytes;
            // Keeps the last line of one file from joining the first line of the next.
            if (text.back() != '\n')
                text += '\n';
            if (text.size() >= wanted)
                return text;
        }
    }
    return text;
}

// The text's lines with every word the dictionary does not hold replaced by "the".
std::vector<std::u16string> CorrectLines(const std::string &text, kiv::Dictionary &dictionary)
{
    // Each distinct upper-case word is looked up once and its answer kept, since a large text
    // repeats most of its words.
    std::unordered_map<std::string, bool> known;
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // Without a further newline find gives npos, which min turns into the end of the text, so
        // an unfinished last line is taken too.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::u16string line(text.begin() + static_cast<long>(start), text.begin() + static_cast<long>(end));
        for (auto word = kiv::NextCheckableWord(line, 0); word;
             word = kiv::NextCheckableWord(line, word->offset + word->length)) {
            const std::string upper = kiv::UpperCaseWord(line.substr(word->offset, word->length));
            auto [entry, fresh] = known.try_emplace(upper, false);
            if (fresh) {
                // The lookup gets a copy, so nothing it does to the string reaches the spelling
                // kept in the map.
                std::string key = upper;
                entry->second = kiv::IsMisspelled(dictionary, key);
            }
            if (entry->second) {
                line.replace(word->offset, word->length, u"the");
                // The loop goes on from offset + length. After an eight-letter word at 10 becomes
                // "the", the next search must start at 13; the old length would start it at 18 and
                // pass over five characters.
                word->length = 3;
            }
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Hands the lines in memory to the pass. It keeps a reference, so the vector must outlive it, and
// replacements are only counted, so that every run checks the same text.
class LinesText final : public kiv::SpellText
{
  public:
    explicit LinesText(const std::vector<std::u16string> &lines) : lines_(lines) {}
    int LineCount() const override { return static_cast<int>(lines_.size()); }
    std::u16string Line(int n) const override { return lines_[static_cast<std::size_t>(n)]; }
    void ReplaceInLine(int, int, int, std::u16string_view) override { ++writes; }
    int writes = 0;

  private:
    const std::vector<std::u16string> &lines_;
};

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The list must not be empty. With an even number of runs the slower of the two middle ones counts
// as the median: of four, the third fastest.
void Report(const char *name, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-5s median %7.3f s   spread %7.3f .. %7.3f s\n", name, times[times.size() / 2],
                times.front(), times.back());
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication is constructed, which picks the platform; one already set in
    // the environment is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 10.0;
    // Text that is not a number reads as 0 and becomes one run, so the pass and menu lists are
    // never empty.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string bin = kiv::ProgramDirectory();
    qputenv("KIVDATA", dir.path().toLocal8Bit()); // an empty user dictionary beside a copy of the main one
    fs::copy_file(bin + kiv::kMainDictionaryName, dir.filePath(kiv::kMainDictionaryName).toStdString());

    kiv::Dictionary dictionary;
    if (dictionary.Open(bin) != 0) {
        std::fprintf(stderr, "bench_spell_pass: no %s\n", kiv::kMainDictionaryName);
        return 1;
    }
    const std::vector<std::u16string> lines =
        CorrectLines(ReadDocumentation(static_cast<std::size_t>(megabytes * 1e6)), dictionary);
    QString joined;
    std::size_t words = 0;
    for (const std::u16string &line : lines) {
        joined += QString::fromStdU16String(line) + '\n';
        for (auto w = kiv::NextCheckableWord(line, 0); w;
             w = kiv::NextCheckableWord(line, w->offset + w->length))
            ++words;
    }
    const std::string textPath = dir.filePath("text.txt").toStdString();
    // The temporary stream closes at the end of this statement, so the whole file is written
    // before hunspell reads it.
    std::ofstream(textPath, std::ios::binary) << joined.toStdString();
    std::printf("text: %.1f MB, %zu lines, %zu words checked\n", joined.size() / 1e6, lines.size(), words);

    int forms = 0;
    // Stands in for the form, which would otherwise wait for a user. The corrected text should
    // give it nothing to do; the count shows whether it did.
    PickWordForm::SetAnswerer([&forms](QWidget *, const QString &, const kiv::SuggestionTable &) {
        ++forms;
        return kiv::PickAnswer{kiv::PickButton::Skip, {}};
    });
    // The settings file lies in the temporary directory, so the user's own settings are left
    // alone.
    Editor editor(dir.filePath("KIV.INI"));
    Document *doc = editor.NewDocument();
    doc->Mle()->LoadText(joined);
    // Lets events still waiting from the load run now, not inside the first measurement.
    QApplication::processEvents();

    std::vector<double> pass, menu, peer;
    for (int run = 0; run < runs; ++run) {
        auto start = Clock::now();
        {
            // Opening the dictionary and, through this block, destroying it and the pass are part
            // of the measured time.
            kiv::Dictionary own;
            own.Open(bin);
            kiv::SpellCheckPass check(own, kiv::QuotePrefixLength, {});
            LinesText text(lines);
            check.Run(text, kiv::RangeFor(kiv::SpellMode::File, {}, {}, {}, text.LineCount()));
        }
        pass.push_back(Seconds(start));

        doc->Mle()->SetCursorPosition(0);
        // The item states are brought up to date before the clock starts, so the time is that of
        // the command alone.
        editor.MenuAction(600);
        start = Clock::now();
        editor.Action(603)->trigger();
        menu.push_back(Seconds(start));

        start = Clock::now();
        const std::string command = "hunspell -d en_US -l <" + textPath + " >/dev/null 2>&1";
        // A failed run, as when hunspell is not installed, adds no time; if none succeeds, the
        // peer line is left out.
        if (std::system(command.c_str()) == 0)
            peer.push_back(Seconds(start));
    }
    if (forms != 0)
        std::printf("note: %d words were asked about\n", forms);
    Report("pass", pass);
    Report("menu", menu);
    if (!peer.empty())
        Report("peer", peer);
    return 0;
}
