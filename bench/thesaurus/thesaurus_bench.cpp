// Thesaurus searches on the shipped TOVTHSRS.BIN: "kivthes more" for a common word, which goes
// through the whole file, and the same pass and headword lookups inside one process.
#include "thesaurus/Thesaurus.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

namespace
{

const std::string BinDir = KIV_BIN_DIR;

// The whole tool: start, open, every FindMore to the end of the file, exit.
void KivthesMore(benchmark::State &state)
{
    const std::string command = BinDir + "/kivthes more -d '" + BinDir + "' happy >/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("kivthes more failed (is TOVTHSRS.BIN built?)");
            return;
        }
}
BENCHMARK(KivthesMore)->Unit(benchmark::kMillisecond);

// Successive FindMore calls until the end of the file, inside one process.
void FindMoreWholeFile(benchmark::State &state, const char *word)
{
    kiv::Thesaurus thesaurus;
    if (!thesaurus.OpenFile(BinDir + "/TOVTHSRS.BIN")) {
        state.SkipWithError("TOVTHSRS.BIN not built");
        return;
    }
    std::size_t found = 0;
    for (auto _ : state) {
        std::u16string w(word, word + std::char_traits<char>::length(word));
        std::u16string lookUp = w;
        thesaurus.LookUp(lookUp); // starts the next FindMore at block 1
        found = 0;
        while (thesaurus.FindMore(w))
            ++found;
    }
    state.counters["records"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(FindMoreWholeFile, happy, "happy")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FindMoreWholeFile, absent, "qwxyz")->Unit(benchmark::kMicrosecond);

// Headword lookups across the alphabet.
void LookUp(benchmark::State &state)
{
    kiv::Thesaurus thesaurus;
    if (!thesaurus.OpenFile(BinDir + "/TOVTHSRS.BIN")) {
        state.SkipWithError("TOVTHSRS.BIN not built");
        return;
    }
    const char16_t *words[] = {u"able", u"happy", u"meeting", u"reply", u"write", u"zeal"};
    for (auto _ : state)
        for (const char16_t *word : words) {
            std::u16string w = word;
            benchmark::DoNotOptimize(thesaurus.LookUp(w));
        }
    state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(LookUp)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
