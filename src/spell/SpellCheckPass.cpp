#include "spell/SpellCheckPass.h"

#include "spell/Dictionary.h"
#include "spell/SpellLookup.h"
#include "spell/SpellText.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace kiv
{

namespace
{

// "Add to Dict" takes at most this many characters of the word.
constexpr std::size_t kAddedWordLimit = 50;

// Lower and upper case of ASCII and Latin-1 letters; other characters stay as they are.
char16_t LowerCase(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char16_t>(c + 0x20);
    return c;
}

char16_t UpperCase(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 0x20);
    return c;
}

// A replacement stays on its line: a line end typed into it would shift every later line.
std::u16string OnOneLine(std::u16string text)
{
    for (char16_t &c : text)
        if (c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029)
            c = u' ';
    return text;
}

// Word mode's range within a line: from the separator before the word at `column` (or the line
// start) to the word's end; none when that holds no word of three characters.
std::optional<std::pair<int, int>> WordAround(std::u16string_view line, int column)
{
    const int length = static_cast<int>(line.size());
    const auto isWord = [&](int at) {
        return at < length && IsWordCharacter(line[static_cast<std::size_t>(at)]);
    };
    int left = std::clamp(column, 0, length);
    int right = left;
    while (left > 0 && isWord(left))
        --left;
    while (isWord(right))
        ++right;
    if (right - left <= 2)
        return std::nullopt;
    return std::pair{left, right};
}

} // namespace

SpellRange RangeFor(SpellMode mode, LineColumn cursor, LineColumn selectionStart, LineColumn selectionEnd,
                    int lineCount)
{
    SpellRange range;
    range.mode = mode;
    switch (mode) {
    case SpellMode::File:
        range.endLine = lineCount;
        break;
    case SpellMode::Rest:
        range.firstLine = cursor.line;
        range.startColumn = cursor.column;
        range.endLine = lineCount;
        break;
    case SpellMode::Word:
        range.firstLine = cursor.line;
        range.endLine = cursor.line + 1;
        range.endColumn = cursor.column;
        break;
    case SpellMode::Block:
        range.firstLine = selectionStart.line;
        range.startColumn = selectionStart.column;
        range.endLine = selectionEnd.line + 1;
        range.endColumn = selectionEnd.column;
        break;
    }
    return range;
}

std::u16string MatchCase(std::u16string_view replacement, std::u16string_view word)
{
    std::u16string text(replacement);
    const bool allCapitals = std::none_of(word.begin(), word.end(), [](char16_t c) { return c > u'Z'; });
    if (!allCapitals)
        std::transform(text.begin(), text.end(), text.begin(), LowerCase);
    if (!word.empty() && word.front() <= u'Z' && !text.empty())
        text.front() = UpperCase(text.front());
    return text;
}

SpellCheckPass::SpellCheckPass(Dictionary &dictionary, QuotePrefixTest quotePrefixLength, Hooks hooks)
    : dictionary_(dictionary), quotePrefixLength_(std::move(quotePrefixLength)), hooks_(std::move(hooks))
{
}

bool SpellCheckPass::IsCorrect(const std::string &upper)
{
    if (correct_.count(upper) != 0)
        return true;
    std::string key = upper;
    if (IsMisspelled(dictionary_, key))
        return false;
    correct_.insert(upper);
    return true;
}

int SpellCheckPass::CheckLine(std::u16string &line, std::size_t from, std::size_t &to, int number)
{
    std::u16string copy = line;
    if (quotePrefixLength_ && quotePrefixLength_(std::u16string_view(copy).substr(from, to - from)) != 0)
        return 0;
    const std::size_t originalTo = to;
    int result = 0;
    for (auto span = NextCheckableWord(copy, from, to); span;
         span = NextCheckableWord(copy, span->offset + span->length, to)) {
        const std::u16string written = copy.substr(span->offset, span->length);
        if (hooks_.showWord)
            hooks_.showWord(written);
        const std::string upper = UpperCaseWord(written);
        // The whole word is compared, so that words cut to a shorter key are ignored too.
        if (ignored_.count(upper) != 0 || IsCorrect(upper))
            continue;

        std::string key = upper;
        BuildSuggestions(dictionary_, key);
        // Placed in the text as it stands: only the text before this word has been replaced, and
        // the line is written back once it is done.
        const std::size_t column = originalTo - (to - span->offset);
        const WordPlace place{number, static_cast<int>(column), static_cast<int>(span->length)};
        const PickAnswer answer =
            hooks_.pick ? hooks_.pick(written, place, TheSuggestionTable()) : PickAnswer{};

        switch (answer.button) {
        case PickButton::IgnoreThisPass:
            ignored_.insert(upper);
            break;
        case PickButton::Replace: {
            const std::u16string replacement = MatchCase(OnOneLine(answer.replacement), written);
            if (replacement != written)
                ++changedWords_;
            copy.replace(span->offset, span->length, replacement);
            to = to + replacement.size() - span->length;
            // The scan goes on after the replacement (a zero length makes it start there).
            span->length = replacement.size();
            result = 1;
            break;
        }
        case PickButton::AddToDictionary:
            if (dictionary_.AddUserWord(upper.substr(0, kAddedWordLimit)) != 0 && !addFailureTold_) {
                addFailureTold_ = true;
                if (hooks_.addFailed)
                    hooks_.addFailed(upper);
            }
            break;
        case PickButton::Skip:
            break;
        default:
            line = copy;
            return -1;
        }
    }
    if (result != 0)
        line = copy;
    return result;
}

bool SpellCheckPass::Run(SpellText &text, const SpellRange &range, bool writable)
{
    const int endLine = std::min(range.endLine, text.LineCount());
    for (int n = std::max(range.firstLine, 0); n < endLine; ++n) {
        const std::u16string whole = text.Line(n);
        const int length = static_cast<int>(whole.size());
        int from = n == range.firstLine ? std::clamp(range.startColumn, 0, length) : 0;
        int to = length;
        if (range.mode == SpellMode::Word) {
            const auto word = WordAround(whole, range.endColumn);
            if (!word)
                return true;
            std::tie(from, to) = *word;
        } else if (n == range.endLine - 1) {
            to = std::clamp(range.endColumn, from, length);
        }
        std::u16string checked = whole;
        std::size_t end = static_cast<std::size_t>(to);
        const int result = CheckLine(checked, static_cast<std::size_t>(from), end, n);
        // A line given back as it was (a cancel, a word replaced by itself) is not written: an
        // Undo step that changes nothing would only puzzle.
        if (result != 0 && writable && checked != whole)
            text.ReplaceInLine(n, from, to, std::u16string_view(checked).substr(from, end - from));
        if (result < 0)
            return false;
        if (range.mode == SpellMode::Word)
            break;
    }
    return true;
}

std::u16string SpellCheckDoneMessage(int changedWords)
{
    const std::string text = "Spelling check done: " + std::to_string(changedWords) +
                             (changedWords == 1 ? " word changed" : " words changed");
    return {text.begin(), text.end()};
}

} // namespace kiv
