// One suggestion build per word beside `hunspell -d en_US -a` for the same words, interleaved word
// by word, over a list of common misspellings with the words their writers meant
// (misspellings.txt beside this file). Prints the time per word, median and spread, and how often
// each puts the intended word among its suggestions and first.
// Usage: bench_suggest [ROUNDS] [LIST]   (TOVDICT.BIN and TOVFREQ.TXT from this program's directory)
#include "TimedRun.h"
#include "platform/DataFiles.h"
#include "spell/Dictionary.h"
#include "spell/Suggestions.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <time.h>
#include <vector>

namespace
{

struct Case {
    std::string typed;
    std::string meant;
};

std::vector<Case> ReadCases(const std::string &path)
{
    std::vector<Case> cases;
    std::ifstream in(path);
    Case c;
    while (in >> c.typed) {
        std::getline(in, c.meant);
        c.meant.erase(0, c.meant.find_first_not_of(' '));
        cases.push_back(c);
    }
    return cases;
}

std::string Upper(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Median and spread (10th and 90th percentile, least and most) of times in milliseconds.
void PrintTimes(const char *what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) {
        return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))];
    };
    std::printf("%-44s median %7.2f ms  p10 %7.2f  p90 %7.2f  min %7.2f  max %7.2f  (%zu runs)\n", what,
                at(0.5), at(0.1), at(0.9), ms.front(), ms.back(), ms.size());
}

// The suggestions of one `hunspell -a` answer line ("& word n offset: a, b, c"), upper case.
std::vector<std::string> HunspellSuggestions(const std::string &line)
{
    std::vector<std::string> words;
    const auto colon = line.find(':');
    if (line.empty() || line[0] != '&' || colon == std::string::npos)
        return words;
    std::stringstream list(line.substr(colon + 1));
    std::string word;
    while (std::getline(list, word, ',')) {
        word.erase(0, word.find_first_not_of(' '));
        words.push_back(Upper(word));
    }
    return words;
}

struct Score {
    int present = 0;
    int first = 0;
    void Count(const std::vector<std::string> &suggestions, const std::string &meant)
    {
        present += std::find(suggestions.begin(), suggestions.end(), meant) != suggestions.end() ? 1 : 0;
        first += !suggestions.empty() && suggestions.front() == meant ? 1 : 0;
    }
};

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double CpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return 1e3 * static_cast<double>(now.tv_sec) + 1e-6 * static_cast<double>(now.tv_nsec);
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string listPath = argc > 2 ? argv[2] : KIV_MISSPELLINGS;
    const std::vector<Case> cases = ReadCases(listPath);
    if (cases.empty()) {
        std::fprintf(stderr, "bench_suggest: no cases in %s\n", listPath.c_str());
        return 1;
    }
    const std::string mainPath = kiv::ProgramDirectory() + kiv::kMainDictionaryName;
    char dir[] = "/tmp/bench-suggest-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        std::perror("bench_suggest: mkdtemp");
        return 1;
    }
    const std::string input = std::string(dir) + "/word.txt";
    const std::string output = std::string(dir) + "/hunspell.out";

    std::vector<double> cold, warm, hunspell, coldCpu, warmCpu, hunspellCpu;
    Score ours, theirs;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case &c = cases[i];
            std::ofstream(input) << c.typed << '\n';
            // Which goes first alternates, so neither always finds the caches warmed by the other.
            const bool hunspellFirst = (i + static_cast<std::size_t>(round)) % 2 == 1;
            const auto runHunspell = [&] {
                const auto times = kivbench::TimedRun({"hunspell", "-d", "en_US", "-a"}, input, output);
                if (!times)
                    return false;
                hunspell.push_back(times->wall * 1e3);
                hunspellCpu.push_back(times->cpu * 1e3);
                return true;
            };
            if (hunspellFirst && !runHunspell())
                return 1;
            // Cold: the dictionary opened afresh, as at the start of a pass or a run of kivdict suggest.
            auto start = std::chrono::steady_clock::now();
            double cpuStart = CpuMilliseconds();
            kiv::Dictionary dictionary;
            if (dictionary.OpenFile(mainPath) != 0) {
                std::fprintf(stderr, "bench_suggest: cannot open %s\n", mainPath.c_str());
                return 1;
            }
            std::string word = Upper(c.typed);
            kiv::BuildSuggestions(dictionary, word);
            cold.push_back(MillisecondsSince(start));
            coldCpu.push_back(CpuMilliseconds() - cpuStart);
            // Warm: the next misspelled word of the same pass.
            start = std::chrono::steady_clock::now();
            cpuStart = CpuMilliseconds();
            word = Upper(c.typed);
            kiv::BuildSuggestions(dictionary, word);
            warm.push_back(MillisecondsSince(start));
            warmCpu.push_back(CpuMilliseconds() - cpuStart);
            if (!hunspellFirst && !runHunspell())
                return 1;
            if (round == 0) {
                const auto &table = kiv::TheSuggestionTable().words;
                std::vector<std::string> filled;
                for (const std::string &s : table)
                    if (!s.empty())
                        filled.push_back(s);
                ours.Count(filled, Upper(c.meant));
                std::ifstream answer(output);
                std::string line;
                std::getline(answer, line); // the version line
                std::getline(answer, line);
                theirs.Count(HunspellSuggestions(line), Upper(c.meant));
            }
        }
    }
    std::filesystem::remove_all(dir);
    std::printf("%zu misspellings, %d rounds\n", cases.size(), rounds);
    std::printf("wall-clock time:\n");
    PrintTimes("BuildSuggestions, dictionary opened afresh:", cold);
    PrintTimes("BuildSuggestions, next word of a pass:", warm);
    PrintTimes("hunspell -d en_US -a, one process a word:", hunspell);
    std::printf("processor time (user and system):\n");
    PrintTimes("BuildSuggestions, dictionary opened afresh:", coldCpu);
    PrintTimes("BuildSuggestions, next word of a pass:", warmCpu);
    PrintTimes("hunspell -d en_US -a, one process a word:", hunspellCpu);
    std::printf("intended word among the suggestions: ours %d, hunspell %d; first: ours %d, hunspell %d\n",
                ours.present, theirs.present, ours.first, theirs.first);
    std::printf("goal: at most 10 ms a word; present and first at least as often as hunspell\n");
    return 0;
}
