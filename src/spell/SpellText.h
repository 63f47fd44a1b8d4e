#pragma once
// The text a spelling pass walks and corrects, seen as numbered lines without their line ends.
#include <string>
#include <string_view>

namespace kiv
{

class SpellText
{
  public:
    virtual ~SpellText() = default;
    virtual int LineCount() const = 0;
    // Line n without its line end; empty when there is no such line.
    virtual std::u16string Line(int n) const = 0;
    // Puts `text` in place of the characters from..to (exclusive) of line n. The text holds no line end.
    virtual void ReplaceInLine(int n, int from, int to, std::u16string_view text) = 0;
};

} // namespace kiv
