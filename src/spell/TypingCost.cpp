#include "spell/TypingCost.h"
#include "spell/SoundKey.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace kiv
{

namespace
{

constexpr int kFirstLetterExtra = 4;
constexpr int kDoubledCost = 4;
constexpr int kVowelCost = 5;
constexpr int kNearCost = 7;
constexpr int kSwapCost = 5;
constexpr int kVowelSwapCost = 4;
constexpr int kMovedCost = 8;
constexpr int kSilentHCost = 6;

// Each row of keys is shifted right by about half a key from the one above it.
constexpr std::array<const char *, 3> kKeyRows = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};

// Letter pairs that spell one sound; either order.
constexpr std::array<const char *, 7> kSoundPairs = {"CK", "CS", "SZ", "IY", "GJ", "FV", "KQ"};

struct KeyPlace {
    int row = -1;
    int column = 0;
};

constexpr KeyPlace PlaceOf(char c)
{
    for (int row = 0; row < static_cast<int>(kKeyRows.size()); ++row) {
        const std::string_view keys = kKeyRows[static_cast<std::size_t>(row)];
        const auto column = keys.find(c);
        if (column != std::string_view::npos)
            return {row, static_cast<int>(column)};
    }
    return {};
}

constexpr int Distance(int a, int b)
{
    return a < b ? b - a : a - b;
}

// Which letters are neighbouring keys, worked out once from the rows: TypingCost asks about every
// pair of letters it weighs.
constexpr auto kNeighbourKeys = [] {
    std::array<std::array<bool, 26>, 26> neighbours{};
    for (char x = 'A'; x <= 'Z'; ++x) {
        for (char y = 'A'; y <= 'Z'; ++y) {
            const KeyPlace p = PlaceOf(x);
            const KeyPlace q = PlaceOf(y);
            bool near = false;
            if (p.row == q.row) {
                near = Distance(p.column, q.column) == 1;
            } else if (Distance(p.row, q.row) == 1) {
                // The lower row sits half a key to the right: its key k touches keys k and k+1 above.
                const KeyPlace &upper = p.row < q.row ? p : q;
                const KeyPlace &lower = p.row < q.row ? q : p;
                near = upper.column == lower.column || upper.column == lower.column + 1;
            }
            neighbours[static_cast<std::size_t>(x - 'A')][static_cast<std::size_t>(y - 'A')] = near;
        }
    }
    return neighbours;
}();

bool SoundAlike(char a, char b)
{
    for (const char *pair : kSoundPairs)
        if ((pair[0] == a && pair[1] == b) || (pair[0] == b && pair[1] == a))
            return true;
    return false;
}

// The consonants after which an H is easily left out: WHICH, RHYTHM, CHARACTER, GHOST.
bool IsHBearer(char c)
{
    return c == 'W' || c == 'R' || c == 'C' || c == 'G' || c == 'S' || c == 'T' || c == 'P';
}

// Whether the words differ by one letter moved elsewhere (TOUNGE for TONGUE), which the swaps of
// neighbours do not cover.
bool IsOneLetterMoved(std::string_view a, std::string_view b)
{
    std::size_t first = 0;
    while (first < a.size() && a[first] == b[first])
        ++first;
    if (first == a.size())
        return false;
    std::size_t last = a.size() - 1;
    while (a[last] == b[last])
        --last;
    const std::string_view x = a.substr(first, last - first + 1);
    const std::string_view y = b.substr(first, last - first + 1);
    return (x.substr(1) == y.substr(0, y.size() - 1) && x.front() == y.back()) ||
           (x.substr(0, x.size() - 1) == y.substr(1) && x.back() == y.front());
}

int SubstituteCost(char typed, char wanted)
{
    if (typed == wanted)
        return 0;
    if (IsVowel(typed) && IsVowel(wanted))
        return kVowelCost;
    if (AreNeighbourKeys(typed, wanted) || SoundAlike(typed, wanted))
        return kNearCost;
    return kEditCost;
}

} // namespace

bool AreNeighbourKeys(char a, char b)
{
    if (a < 'A' || a > 'Z' || b < 'A' || b > 'Z')
        return false;
    return kNeighbourKeys[static_cast<std::size_t>(a - 'A')][static_cast<std::size_t>(b - 'A')];
}

int TypingCost(std::string_view typed, std::string_view candidate)
{
    const std::size_t n = typed.size();
    const std::size_t m = candidate.size();
    // d[i][j]: the cost of turning candidate[0..j) into typed[0..i). Keys and the candidates
    // offered are short, so the table mostly fits on the stack.
    std::array<int, 48 * 48> onStack;
    std::vector<int> onHeap;
    int *d = onStack.data();
    if ((n + 1) * (m + 1) > onStack.size()) {
        onHeap.resize((n + 1) * (m + 1));
        d = onHeap.data();
    }
    const auto at = [&](std::size_t i, std::size_t j) -> int & { return d[i * (m + 1) + j]; };
    const auto extra = [](std::size_t position) { return position == 0 ? kFirstLetterExtra : 0; };
    // Typed letter i-1 that the candidate lacks (position j in the candidate).
    const auto insertCost = [&](std::size_t i, std::size_t j) {
        const char c = typed[i - 1];
        if ((i >= 2 && typed[i - 2] == c) || (i < n && typed[i] == c))
            return kDoubledCost + extra(j);
        if ((j >= 1 && AreNeighbourKeys(candidate[j - 1], c)) || (j < m && AreNeighbourKeys(candidate[j], c)))
            return kNearCost + extra(j);
        return kEditCost + extra(j);
    };
    // Candidate letter j-1 left out of the typed word.
    const auto deleteCost = [&](std::size_t j) {
        const char c = candidate[j - 1];
        if ((j >= 2 && candidate[j - 2] == c) || (j < m && candidate[j] == c))
            return kDoubledCost + extra(j - 1);
        if (c == 'H' && j >= 2 && IsHBearer(candidate[j - 2]))
            return kSilentHCost;
        return kEditCost + extra(j - 1);
    };
    at(0, 0) = 0;
    for (std::size_t j = 1; j <= m; ++j)
        at(0, j) = at(0, j - 1) + deleteCost(j);
    for (std::size_t i = 1; i <= n; ++i) {
        at(i, 0) = at(i - 1, 0) + insertCost(i, 0);
        for (std::size_t j = 1; j <= m; ++j) {
            const int substitute = SubstituteCost(typed[i - 1], candidate[j - 1]);
            int best = at(i - 1, j - 1) + (substitute == 0 ? 0 : substitute + extra(j - 1));
            best = std::min(best, at(i - 1, j) + insertCost(i, j));
            best = std::min(best, at(i, j - 1) + deleteCost(j));
            if (i >= 2 && j >= 2 && typed[i - 1] == candidate[j - 2] && typed[i - 2] == candidate[j - 1] &&
                typed[i - 1] != typed[i - 2])
                best = std::min(
                    best, at(i - 2, j - 2) +
                              (IsVowel(typed[i - 1]) && IsVowel(typed[i - 2]) ? kVowelSwapCost : kSwapCost) +
                              extra(j - 2));
            at(i, j) = best;
        }
    }
    if (n == m && IsOneLetterMoved(typed, candidate))
        return std::min(at(n, m), kMovedCost);
    return at(n, m);
}

} // namespace kiv
