#pragma once
// `kivfmt rewrap` over input of any size, with the same bytes out as rewrapping the whole input at
// once. Paragraphs are independent, so the text goes through the editor's rewrap a piece at a time,
// each piece cut after a paragraph break.
//
// Whether the input is UTF-8 or ISO 8859-1 is decided by all of it, and one invalid byte at the end
// changes how the first paragraph counts its columns. Pure ASCII reads the same either way, so it
// is rewrapped as it arrives. From the first other byte on, a regular file is read ahead to its end
// once to settle the encoding (without keeping what was read); a pipe is held until its end, or
// until an invalid byte settles ISO 8859-1.
#include "AsciiRewrap.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kiv
{

enum class StreamError { None, Read, Write };

struct StreamResult {
    StreamError error = StreamError::None;
    int errorNumber = 0; // errno of the read or write that failed
};

class RewrapStream final
{
  public:
    // Reads of this size keep the text of one piece (two bytes a character) within the caches.
    static constexpr size_t DefaultChunkSize = 256 * 1024;

    // `chunkSize` is both the size of each read and about the size of each piece rewrapped at once.
    explicit RewrapStream(int width, size_t chunkSize = DefaultChunkSize);

    // Reads `inFd` to its end and writes it rewrapped to `outFd`.
    StreamResult Run(int inFd, int outFd);

  private:
    enum class Encoding {
        AsciiSoFar, // nothing decided yet: streamed
        Held,       // valid UTF-8 so far, with non-ASCII in it: a later byte may still make it 8859-1
        Utf8,
        Latin1,
    };

    // Rewraps and writes the pieces of pending_ that end at or before `limit`, searching for the
    // last piece end from `searchFrom` on; they leave pending_.
    bool WriteSettledPieces(size_t searchFrom, size_t limit);
    // Rewraps `bytes`, whole pieces in the decided encoding, and writes them.
    bool WritePieces(std::string_view bytes);
    // One piece through the engine's rewrap, as editor text.
    bool WritePiece(std::string_view bytes);
    // Settles the encoding of a regular file from pending_ and what follows in `inFd`, read with
    // pread so that the reads that follow continue where they were. False on a read error.
    bool ScanRestOfFile(int inFd);
    bool Utf8Mode() const { return encoding_ != Encoding::Latin1; }

    int width_;
    size_t chunkSize_;
    int outFd_ = -1;
    int errorNumber_ = 0;
    Encoding encoding_ = Encoding::AsciiSoFar;
    std::string pending_;    // read, not yet written
    size_t heldChecked_ = 0; // Held: how much of pending_ is known to be whole UTF-8 characters
    AsciiRewrap asciiRewrap_;
    std::u16string text_; // one piece as editor text; kept to reuse its memory
    std::string out_;     // one piece rewrapped
};

} // namespace kiv
