#pragma once
// Re-wrapping quoted mail so that every quote level keeps its prefix: each paragraph (a run of
// lines of one level) is filled again to the width, counting the prefix, and every new line carries
// the prefix its first line had. Nothing crosses from one level to another.
#include <cstddef>
#include <string>
#include <string_view>

namespace kiv
{

// The quote marks a line begins with: ">", "|", the quote-mark symbols of QuotePrefixLength, or a
// short name before ">" ("QZ>", "Tom>"), with any spaces before and between them. `length` covers
// the marks and one space after the last; `level` counts the marks ("> > " and ">> " are both 2).
struct QuoteLead {
    size_t length = 0;
    int level = 0;
};
QuoteLead ReadQuoteLead(std::u16string_view line);

// What a line is to the re-wrapping, judged on the text after its quote marks.
enum class ReflowLine {
    Text,      // words of a paragraph: joined with the neighbouring lines of the same level
    Blank,     // nothing but the marks and blanks: a paragraph break
    Kept,      // a list item ("- ", "* ", "+ ", "1. ", "2) ") or an indented line (code, tables)
    Signature, // "-- " (or "--"): it and the following lines of its level or deeper stay as they are
};
ReflowLine ClassifyReflowLine(std::u16string_view textAfterMarks);

// Whether a re-wrapped line may begin with `word` and stay a line of the same paragraph: a word
// that would read as a quote mark, a list item or a signature never starts a new line.
bool CanStartReflowedLine(std::u16string_view word);

// The whole text re-wrapped paragraph by paragraph at `width` columns (0 or less: 76 plus the
// width), prefix included. Blank, kept and signature lines stay as they are, and so do the line
// ends (CR LF, LF or CR) and everything after a signature of level 0. Words are never split: a word
// longer than the room gets a line of its own. No trailing spaces are added. Applying it to its own
// result changes nothing.
std::u16string ReflowQuoted(std::u16string_view text, int width);

} // namespace kiv
