#include "edit/QuoteReflow.h"

#include "edit/ParagraphFormat.h"
#include "edit/QuotePrefix.h"

#include <vector>

namespace kiv
{
namespace
{

// A name before ">" that marks a quote ("QZ>", "Tom>") has at most this many letters.
constexpr size_t MaxNameLength = 5;

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsBlankChar(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// The length of the quote mark at `at`, 0 when none starts there.
size_t MarkLength(std::u16string_view line, size_t at)
{
    if (at >= line.size())
        return 0;
    const char16_t c = line[at];
    if (c == u'>' || c == u'|' || IsQuoteMarkCharacter(c))
        return 1;
    size_t end = at;
    while (end < line.size() && end - at < MaxNameLength && IsAsciiLetter(line[end]))
        ++end;
    return end > at && end < line.size() && line[end] == u'>' ? end - at + 1 : 0;
}

// "- ", "* ", "+ ", a bullet, "1." or "12)" as the first word of a line.
bool IsListMarker(std::u16string_view word)
{
    if (word == u"-" || word == u"*" || word == u"+" || word == u"\u2022")
        return true;
    if (word.size() < 2 || word.size() > 4 || (word.back() != u'.' && word.back() != u')'))
        return false;
    for (size_t i = 0; i + 1 < word.size(); ++i)
        if (word[i] < u'0' || word[i] > u'9')
            return false;
    return true;
}

struct Line {
    std::u16string_view text; // without its line end
    std::u16string_view end;  // "\r\n", "\n", "\r" or nothing (the last line)
    QuoteLead lead;
    ReflowLine kind = ReflowLine::Text;
};

std::vector<Line> SplitLines(std::u16string_view text)
{
    std::vector<Line> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) {
            lines.push_back({text.substr(start), {}, {}, {}});
            break;
        }
        const size_t endLength =
            text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1;
        lines.push_back({text.substr(start, end - start), text.substr(end, endLength), {}, {}});
        start = end + endLength;
    }
    for (Line &line : lines) {
        line.lead = ReadQuoteLead(line.text);
        line.kind = ClassifyReflowLine(line.text.substr(line.lead.length));
    }
    return lines;
}

std::vector<std::u16string_view> Words(std::u16string_view text)
{
    std::vector<std::u16string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlankChar(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !IsBlankChar(text[i]))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// The line end new lines take: the first one the lines [first, last) have.
std::u16string_view FirstLineEnd(const std::vector<Line> &lines, size_t first, size_t last,
                                 std::u16string_view fallback)
{
    for (size_t i = first; i < last; ++i)
        if (!lines[i].end.empty())
            return lines[i].end;
    return fallback;
}

// Lines [first, last) form one paragraph of one level: their words filled greedily into lines of
// at most `width` characters, each beginning with the first line's marks. New lines end as the
// paragraph's lines do, or as `textLineEnd` when the paragraph is the text's unended last line.
void FillParagraph(const std::vector<Line> &lines, size_t first, size_t last, int width,
                   std::u16string_view textLineEnd, std::u16string &out)
{
    const std::u16string_view lead = lines[first].text.substr(0, lines[first].lead.length);
    const std::u16string_view lineEnd = FirstLineEnd(lines, first, last, textLineEnd);
    std::vector<std::u16string_view> words;
    for (size_t i = first; i < last; ++i)
        for (std::u16string_view w : Words(lines[i].text.substr(lines[i].lead.length)))
            words.push_back(w);

    const size_t room = width > static_cast<int>(lead.size()) ? static_cast<size_t>(width) - lead.size() : 0;
    size_t used = 0; // characters on the current line after the marks
    out.append(lead);
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            // A break is allowed before a word that can start a line, and not after a first word
            // that could not stand at a line's start on its own ("--").
            const bool mayBreak = CanStartReflowedLine(words[i]) && (i > 1 || CanStartReflowedLine(words[0]));
            if (mayBreak && used + 1 + words[i].size() > room) {
                out.append(lineEnd);
                out.append(lead);
                used = 0;
            } else {
                out.push_back(u' ');
                ++used;
            }
        }
        out.append(words[i]);
        used += words[i].size();
    }
    out.append(lines[last - 1].end);
}

} // namespace

QuoteLead ReadQuoteLead(std::u16string_view line)
{
    QuoteLead lead;
    size_t at = 0;
    for (;;) {
        size_t mark = at;
        while (mark < line.size() && line[mark] == u' ')
            ++mark;
        const size_t length = MarkLength(line, mark);
        if (length == 0)
            break;
        at = mark + length;
        ++lead.level;
    }
    if (lead.level > 0 && at < line.size() && line[at] == u' ')
        ++at;
    lead.length = lead.level > 0 ? at : 0;
    return lead;
}

ReflowLine ClassifyReflowLine(std::u16string_view rest)
{
    if (rest == u"-- " || rest == u"--")
        return ReflowLine::Signature;
    size_t i = 0;
    while (i < rest.size() && IsBlankChar(rest[i]))
        ++i;
    if (i == rest.size())
        return ReflowLine::Blank;
    if (i > 0)
        return ReflowLine::Kept;
    size_t wordEnd = 0;
    while (wordEnd < rest.size() && !IsBlankChar(rest[wordEnd]))
        ++wordEnd;
    return IsListMarker(rest.substr(0, wordEnd)) ? ReflowLine::Kept : ReflowLine::Text;
}

bool CanStartReflowedLine(std::u16string_view word)
{
    return ReadQuoteLead(word).level == 0 && ClassifyReflowLine(word) == ReflowLine::Text;
}

std::u16string ReflowQuoted(std::u16string_view text, int width)
{
    const int w = EffectiveWrapWidth(width);
    const std::vector<Line> lines = SplitLines(text);
    const std::u16string_view textLineEnd = FirstLineEnd(lines, 0, lines.size(), u"\n");
    std::u16string out;
    out.reserve(text.size() + text.size() / 16);
    int frozenFrom = -1; // the level of the signature whose lines stay as they are; -1: none
    size_t i = 0;
    while (i < lines.size()) {
        const Line &line = lines[i];
        if (frozenFrom >= 0 && line.lead.level < frozenFrom)
            frozenFrom = -1;
        if (frozenFrom < 0 && line.kind == ReflowLine::Signature)
            frozenFrom = line.lead.level;
        if (frozenFrom >= 0 || line.kind != ReflowLine::Text) {
            out.append(line.text);
            out.append(line.end);
            ++i;
            continue;
        }
        size_t last = i + 1;
        while (last < lines.size() && lines[last].kind == ReflowLine::Text &&
               lines[last].lead.level == line.lead.level)
            ++last;
        FillParagraph(lines, i, last, w, textLineEnd, out);
        i = last;
    }
    return out;
}

} // namespace kiv
