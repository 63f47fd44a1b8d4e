#pragma once
// The line ends of a file that mixes CR LF and LF, kept line by line, so that a save gives every
// line the end it had: lines are matched between the file as read and the text as saved by their
// contents, an edited line keeps the end of the line it replaced, and a new line takes the file's
// main line end (the one most of its lines have). A file with one kind of line end keeps nothing.
#include "platform/TextFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

class LineEnds
{
  public:
    // What the bytes of a file hold.
    void Record(std::string_view bytes);
    // The same for bytes known to hold one kind of line end at most, `main` when they hold any
    // CR LF: what Record would keep for them, without the bytes.
    void RecordUnmixed(LineEnd main)
    {
        lines_.clear();
        main_ = main;
    }
    bool Mixed() const { return !lines_.empty(); }
    LineEnd Main() const { return main_; }
    // Bytes written with LF line ends, given back with each line's own end. Without a mix the
    // bytes come back as they are.
    std::string Apply(std::string_view lfBytes) const;

  private:
    struct Line {
        uint64_t hash;
        bool crlf;
    };
    // The lines of `bytes` up to each '\n' (the last, unended one left out). In a file as read a
    // CR before the '\n' is the line's end, not part of it; in LF bytes it is a character.
    static std::vector<Line> Split(std::string_view bytes, bool crEnds);
    // For each new line, the old line it is matched with, or -1.
    std::vector<long> Match(const std::vector<Line> &now) const;

    std::vector<Line> lines_;
    LineEnd main_ = LineEnd::Lf;
};

} // namespace kiv
