#pragma once
// How one line of a mail text is drawn: the engine behind the mail view, for any view that draws
// a text line by line. Given a line and the state carried from the line before (still at the
// start, in the headers, in the body, in the signature) it answers the spans to draw and the
// state after the line. Headers are the lines from a first line that is a mail header field
// ("From:", "Subject:", ...) up to the first empty line; the signature runs from a line that is
// exactly "-- " to the end. Body lines are coloured by quote level; the misspelled words of the
// others are marked as the finder finds them (by the pass's rules, which pass over addresses).
#include "edit/MisspellingFinder.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kiv
{

// Carried from line to line; the first line of a text starts from Start.
enum class MailState : int { Start = 0, Headers = 1, Body = 2, Signature = 3 };

enum class MailSpanKind { Quote1, Quote2, Quote3, Header, Signature, Misspelled };

struct MailSpan {
    MailSpanKind kind = MailSpanKind::Quote1;
    std::size_t offset = 0;
    std::size_t length = 0;
    bool operator==(const MailSpan &) const = default;
};

struct MailLine {
    std::vector<MailSpan> spans;
    MailState after = MailState::Body;
};

class MailLineFormat final
{
  public:
    struct Options {
        bool colourQuotes = true;
        bool markMisspellings = true;
    };

    // `finder` may be null: nothing is then marked misspelled.
    MailLineFormat(Options options, MisspellingFinder *finder) : options_(options), finder_(finder) {}

    MailLine Format(std::u16string_view line, MailState before) const;

    // The state after a line, without spans: what a view computes for lines it does not draw.
    static MailState StateAfter(std::u16string_view line, MailState before);
    // False when a line of this length (line end not counted) cannot change the state, so a view
    // can pass over it without reading its text: only empty lines end the headers and only a
    // three-character line starts the signature.
    static bool MayChangeState(MailState before, std::size_t lineLength);

    // The quote level of a line: how many quote prefixes follow each other at its start.
    static int QuoteLevel(std::u16string_view line);
    // Whether a line begins with a mail header field name and its colon.
    static bool IsHeaderField(std::u16string_view line);

  private:
    Options options_;
    MisspellingFinder *finder_;
};

} // namespace kiv
