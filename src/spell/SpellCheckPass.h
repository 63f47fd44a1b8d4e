#pragma once
// One run of the spelling checker over part of a text: the range a command checks, the words it
// asks about, the ignore list of the run, and the corrections written back line by line.
#include "spell/Suggestions.h"
#include "spell/WordScanner.h"

#include <climits>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace kiv
{

class Dictionary;
class SpellText;

// The four ways to start a pass, by command number.
enum class SpellMode { File = 603, Rest = 604, Block = 605, Word = 606 };

struct LineColumn {
    int line = 0;
    int column = 0;
};

// Lines firstLine .. endLine-1 are checked, the first from startColumn, the last up to endColumn
// (in Word mode: the word around endColumn). kToLineEnd reaches the end of the line.
struct SpellRange {
    static constexpr int kToLineEnd = INT_MAX;
    SpellMode mode = SpellMode::File;
    int firstLine = 0;
    int endLine = 0;
    int startColumn = 0;
    int endColumn = kToLineEnd;
};

// The range of a command from the cursor and the selection (its smaller and larger end).
SpellRange RangeFor(SpellMode mode, LineColumn cursor, LineColumn selectionStart, LineColumn selectionEnd,
                    int lineCount);

// The buttons of the suggestion form, as the pass reads them.
namespace PickButton
{
inline constexpr int Replace = 1;
inline constexpr int Cancel = 2;
inline constexpr int IgnoreThisPass = 5001;
inline constexpr int Skip = 5002;
inline constexpr int AddToDictionary = 5004;
} // namespace PickButton

// What the user answered about one word: the button and, for Replace, the text typed or chosen.
struct PickAnswer {
    int button = PickButton::Cancel;
    std::u16string replacement;
};

// Where a word asked about stands in the text as it is at that moment.
struct WordPlace {
    int line = -1; // -1 when CheckLine runs on a lone line
    int column = 0;
    int length = 0;
};

// A replacement in the case of the word it replaces: as typed when the word has no lower-case
// letter, else lower case, with a capital first letter when the word began with a capital or a digit.
std::u16string MatchCase(std::u16string_view replacement, std::u16string_view word);

class SpellCheckPass final
{
  public:
    struct Hooks {
        // Asks about a misspelled word (as written); the suggestions are built for it.
        std::function<PickAnswer(std::u16string_view word, WordPlace place, const SuggestionTable &)> pick;
        // The word being checked, for the status bar.
        std::function<void(std::u16string_view word)> showWord;
        // A word the user dictionary did not take (told once per pass).
        std::function<void(const std::string &word)> addFailed;
    };

    SpellCheckPass(Dictionary &dictionary, QuotePrefixTest quotePrefixLength, Hooks hooks);

    // Checks the words of one line, asking about each misspelled one. 1 when the line was changed,
    // 0 when not, -1 when the user ended the pass (the line then keeps the changes made before).
    int CheckLine(std::u16string &line)
    {
        std::size_t to = line.size();
        return CheckLine(line, 0, to, -1);
    }

    // Checks the range, writing each changed line back; false when the user ended the pass. A text
    // that must not change (`writable` false) is checked and asked about but never written.
    bool Run(SpellText &text, const SpellRange &range, bool writable = true);

    // The words replaced by a different text so far in this pass.
    int ChangedWords() const { return changedWords_; }

  private:
    // Checks the words of line `number` (-1: a lone line) that lie within from..to; `to` follows
    // the replacements. Words and addresses are found in the whole line.
    int CheckLine(std::u16string &line, std::size_t from, std::size_t &to, int number);
    bool IsCorrect(const std::string &upper);

    Dictionary &dictionary_;
    QuotePrefixTest quotePrefixLength_;
    Hooks hooks_;
    std::unordered_set<std::string> ignored_;
    // Words found correct in this pass: the dictionaries only gain words during a pass, so an
    // answer stays right, and a long text repeats few words.
    std::unordered_set<std::string> correct_;
    bool addFailureTold_ = false;
    int changedWords_ = 0;
};

// What the status bar says when a pass has ended: "Spelling check done: 2 words changed".
std::u16string SpellCheckDoneMessage(int changedWords);

} // namespace kiv
