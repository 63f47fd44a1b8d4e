#pragma once
// The record of a document's unsaved text, as it lies in the recovery folder: a header naming the
// file the text belongs to and how it saves to bytes, then a journal of edits (position, removed
// length, inserted text, in UTF-16 units of the text with '\n' line ends and the real held
// characters), with a full copy of the text now and then. Every part carries a checksum, so a
// record cut short or damaged is known as such. Numbers are little-endian, as the host writes them.
#include "platform/TextFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

// What the text belongs to and how it becomes bytes again.
struct RecordOrigin {
    std::string path;  // the file's path as bytes; empty for a new document
    std::string title; // the caption of a new document, UTF-8
    // The bytes the text was loaded from or last saved as: the journal applies to them only.
    uint64_t size = 0;
    int64_t modifiedNs = 0; // the file's modification time then, in nanoseconds
    uint64_t digest = 0;
    Encoding encoding = Encoding::Utf8;
    LineEnd lineEnd = LineEnd::Lf;
    bool byteOrderMark = false;
    bool operator==(const RecordOrigin &) const = default;
};

// The origin of a file's text: its bytes as read or written and the path's modification time.
RecordOrigin FileOrigin(const std::string &path, std::string_view bytes, const DecodedText &format);
// The same for bytes already digested (as DigestOf does) while they were written.
RecordOrigin FileOrigin(const std::string &path, uint64_t size, uint64_t digest, const DecodedText &format);
uint64_t DigestOf(std::string_view bytes);

struct RecordEdit {
    uint32_t position = 0;
    uint32_t removed = 0;
    std::u16string inserted;
};

struct ParsedRecord {
    enum class Status { Complete, CutShort, Damaged };
    Status status = Status::Damaged;
    std::string problem; // for a damaged record, what is wrong
    RecordOrigin origin;
    bool hasFullCopy = false; // else the edits apply to the file's text as the origin names it
    std::u16string fullCopy;
    std::vector<RecordEdit> edits; // after the full copy
};

class RecoveryRecord
{
  public:
    static std::string Header(const RecordOrigin &origin);
    static std::string Edit(uint32_t position, uint32_t removed, std::u16string_view inserted);
    static std::string FullCopy(std::u16string_view text);

    // Never fails on any bytes: what cannot be read is reported in the status.
    static ParsedRecord Parse(std::string_view bytes);
    // The text the record keeps; `text` comes in as the file's text when the record has no full
    // copy. False when an edit does not fit the text (the record belongs to other bytes).
    static bool Replay(const ParsedRecord &record, std::u16string &text);
};

} // namespace kiv
