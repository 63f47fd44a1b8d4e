#pragma once
// The editor's rewrap (JoinLines, then WrapText) for text that is all ASCII, done on the bytes
// themselves. For such text a byte is a character in UTF-8 and in ISO 8859-1 alike, so the result
// is the same bytes as decoding, rewrapping the UTF-16 text and encoding it again, without the two
// conversions; that is most of the time kivfmt spends on plain English. The steps follow the
// engine's, rule for rule, and the tests hold the result to the engine's on every input they have.
#include <string>
#include <string_view>

namespace kiv
{

class AsciiRewrap final
{
  public:
    // `width` as the rewrap takes it: 0 or less counts from 76.
    explicit AsciiRewrap(int width);

    // `bytes` (all below 0x80; line ends LF, CR LF or a lone CR) rewrapped, with LF line ends.
    // The result lives until the next call.
    std::string_view Rewrap(std::string_view bytes);

  private:
    // JoinLines from the raw bytes into text_, every kind of line end read as one.
    void JoinLines(std::string_view bytes);
    // WrapText over text_, in place.
    void WrapLines();
    // QuotePrefixLength of the rest of text_ from `start`.
    size_t QuotePrefixAt(size_t start) const;

    long width_;
    std::string text_;
};

} // namespace kiv
