/*
 * Classifies mail text one line at a time and turns each line into coloured spans. Format first
 * asks StateAfter where the line leaves the text, then treats the line as exactly one of header,
 * signature, quote or plain body; only plain body reaches the spelling finder. Nothing is
 * remembered between calls, so the caller must pass lines in order and hand each result's `after`
 * to the next call. MayChangeState repeats StateAfter's rules by length alone, so the two must be
 * changed together.
 */
#include "edit/MailLineFormat.h"

#include "edit/QuotePrefix.h"

#include <algorithm>
#include <array>

namespace kiv
{

namespace
{

// Field names that open the header block of a mail as mail programs hand it over; any "X-"
// field counts too. To add one, add its name.
constexpr std::array<std::u16string_view, 20> kHeaderNames = {
    u"From",       u"To",           u"Cc",           u"Bcc",          u"Subject",
    u"Date",       u"Reply-To",     u"Sender",       u"Message-ID",   u"In-Reply-To",
    u"References", u"Newsgroups",   u"Followup-To",  u"Organization", u"Return-Path",
    u"Received",   u"MIME-Version", u"Content-Type", u"User-Agent",   u"Delivered-To"};

constexpr std::u16string_view kSignatureLine = u"-- ";
// Longer than any field name a mail program writes.
constexpr std::size_t kLongestFieldName = 200;

char16_t Upper(char16_t c)
{
    // Folds ASCII letters only, so the result does not depend on the locale.
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool SameLetters(std::u16string_view a, std::u16string_view b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char16_t x, char16_t y) { return Upper(x) == Upper(y); });
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix)
{
    return text.size() >= prefix.size() && SameLetters(text.substr(0, prefix.size()), prefix);
}

MailSpanKind QuoteKind(int level)
{
    // Levels from 3 up share one kind. Level 0 would also land there, so callers must pass at
    // least 1.
    return level == 1 ? MailSpanKind::Quote1 : level == 2 ? MailSpanKind::Quote2 : MailSpanKind::Quote3;
}

} // namespace

bool MailLineFormat::IsHeaderField(std::u16string_view line)
{
    // A field name is short; a long paragraph is not searched through for a colon.
    const std::size_t colon = line.substr(0, kLongestFieldName + 1).find(u':');
    // The search covers 201 characters, so a name of exactly 200 with its colon at index 200 is
    // still found.
    if (colon == std::u16string_view::npos || colon == 0)
        return false;
    const std::u16string_view name = line.substr(0, colon);
    // "X-Mailer: a" passes; "X-: a" has nothing after the prefix and "X-ray of a hand: a" has
    // spaces, so both are refused.
    if (StartsWithNoCase(name, u"X-"))
        return name.size() > 2 && name.find(u' ') == std::u16string_view::npos;
    return std::any_of(kHeaderNames.begin(), kHeaderNames.end(),
                       [name](std::u16string_view known) { return SameLetters(name, known); });
}

int MailLineFormat::QuoteLevel(std::u16string_view line)
{
    int level = 0;
    // Prefix lengths of 2, 2 and then 0 give level 2. The size check keeps remove_prefix within
    // the line.
    for (std::size_t n = QuotePrefixLength(line); n != 0 && n <= line.size(); n = QuotePrefixLength(line)) {
        ++level;
        line.remove_prefix(n);
    }
    return level;
}

bool MailLineFormat::MayChangeState(MailState before, std::size_t lineLength)
{
    switch (before) {
    case MailState::Start:
        return true;
    case MailState::Headers:
        return lineLength == 0;
    case MailState::Body:
        // True means only "perhaps": "abc" has the right length too, and StateAfter then decides
        // by the text.
        return lineLength == kSignatureLine.size();
    case MailState::Signature:
        return false;
    }
    return true;
}

MailState MailLineFormat::StateAfter(std::u16string_view line, MailState before)
{
    switch (before) {
    case MailState::Start:
        // A first line that is no header field is judged as body, so "-- " there starts the
        // signature at once.
        if (IsHeaderField(line))
            return MailState::Headers;
        break;
    case MailState::Headers:
        return line.empty() ? MailState::Body : MailState::Headers;
    case MailState::Body:
        break;
    case MailState::Signature:
        return MailState::Signature;
    }
    return line == kSignatureLine ? MailState::Signature : MailState::Body;
}

MailLine MailLineFormat::Format(std::u16string_view line, MailState before) const
{
    MailLine out;
    out.after = StateAfter(line, before);
    if (line.empty())
        return out;
    // Judged by the state after the line, so the first header field and the "-- " line itself take
    // the colour of the part they open.
    const bool inHeaders = out.after == MailState::Headers;
    const bool inSignature = out.after == MailState::Signature;
    if (inHeaders || inSignature) {
        // With colouring off the line still returns here, which keeps headers and signatures from
        // being spell-checked.
        if (options_.colourQuotes)
            out.spans.push_back({inHeaders ? MailSpanKind::Header : MailSpanKind::Signature, 0, line.size()});
        return out;
    }
    if (const int level = QuoteLevel(line); level > 0) {
        // Quoted text is someone else's spelling: never marked, as the pass never checks it.
        if (options_.colourQuotes)
            out.spans.push_back({QuoteKind(level), 0, line.size()});
        return out;
    }
    if (!options_.markMisspellings || finder_ == nullptr)
        return out;
    std::vector<TextRange> words;
    finder_->FindMisspelled(line, words);
    for (const TextRange &word : words)
        out.spans.push_back({MailSpanKind::Misspelled, word.offset, word.length});
    return out;
}

} // namespace kiv
