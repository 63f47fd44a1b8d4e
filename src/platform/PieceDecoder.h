#pragma once
// A file's text a piece at a time. The encoding, the line ends and the byte-order mark are decided
// on the whole file first, as DecodeText does; each piece is decoded only when it is asked for, so
// a big file needs its bytes and the piece in hand, not a second, wider copy of all of it.
#include "platform/TextFile.h"

#include <functional>
#include <string>

namespace kiv
{

class PieceDecoder
{
  public:
    explicit PieceDecoder(std::string bytes);

    // The encoding, line end and byte-order mark; its text stays empty.
    const DecodedText &Info() const { return info_; }
    bool AtEnd() const { return at_ >= bytes_.size(); }
    // How far the decoding has come, from 0 to 100.
    int Percent() const;
    // Calls `note` with every character above ASCII in the whole text, in order (a character
    // beyond the BMP as its two halves).
    void ForEachWide(const std::function<void(char16_t)> &note) const;
    // The next piece: about `size` bytes, run on to the end of the line the piece ends in.
    std::u16string Next(size_t size);

  private:
    std::string bytes_;
    size_t at_ = 0;       // after the byte-order mark, if any
    size_t released_ = 0; // the bytes before it are given back; they read as zeros
    static constexpr size_t kReleaseStep = size_t{1} << 20;
    DecodedText info_;
};

} // namespace kiv
