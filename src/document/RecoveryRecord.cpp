/*
 * Turns unsaved text into a checksummed byte journal and back. Header, Edit and FullCopy return
 * bytes for the caller to store: the header first, then entries in the order the edits were made.
 * Parse walks such bytes with a Reader and yields a ParsedRecord, whose edits Replay applies to a
 * text. The writing side and Parse have to agree field by field on order and width, since the
 * stored bytes carry no field names.
 */
#include "document/RecoveryRecord.h"

#include <cstring>
#include <sys/stat.h>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace kiv
{

namespace
{

constexpr std::string_view kMagic = "KIVREC1\n";
constexpr char kEditTag = 'E';
constexpr char kFullCopyTag = 'F';

template <typename T> void Put(std::string &out, T value)
{
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.append(raw, sizeof(T));
}

void PutText(std::string &out, std::u16string_view text)
{
    out.append(reinterpret_cast<const char *>(text.data()), text.size() * sizeof(char16_t));
}

void PutChecksum(std::string &out, size_t from)
{
    // Covers the bytes from `from` to the present end, so it has to come after the last field of a
    // part.
    Put<uint32_t>(out, XXH32(out.data() + from, out.size() - from, 0));
}

// Reads from a byte range and remembers when it ran past its end.
class Reader
{
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    template <typename T> T Get()
    {
        T value{};
        // A short read moves to the end and leaves short_ set, so later numbers come out as zero
        // and the caller can test Short once after a whole group of reads.
        if (Left() < sizeof(T)) {
            short_ = true;
            at_ = bytes_.size();
            return value;
        }
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }
    std::string_view Take(uint64_t n)
    {
        if (Left() < n) {
            short_ = true;
            at_ = bytes_.size();
            return {};
        }
        const std::string_view part = bytes_.substr(at_, n);
        at_ += n;
        return part;
    }
    size_t Left() const { return bytes_.size() - at_; }
    size_t At() const { return at_; }
    bool Short() const { return short_; }
    // The checksum that follows what was read since `from`.
    bool ChecksumHolds(size_t from)
    {
        // The sum is taken before Get moves at_ on; the other way round it would cover the stored
        // checksum itself.
        const auto sum = XXH32(bytes_.data() + from, at_ - from, 0);
        return Get<uint32_t>() == sum && !short_;
    }

  private:
    std::string_view bytes_;
    size_t at_ = 0;
    bool short_ = false;
};

std::u16string Units(std::string_view raw)
{
    // Copied rather than cast, because raw may start at an odd address: an entry's text begins 13
    // bytes into the entry.
    std::u16string text(raw.size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), raw.data(), text.size() * sizeof(char16_t));
    return text;
}

// One part of the journal: tag, position, removed length, inserted units, and its checksum.
std::string Entry(char tag, uint32_t position, uint32_t removed, std::u16string_view inserted)
{
    std::string out;
    // 17 is the fixed part: 1 byte of tag, three 4-byte numbers and the 4-byte checksum.
    out.reserve(17 + inserted.size() * sizeof(char16_t));
    out += tag;
    Put<uint32_t>(out, position);
    Put<uint32_t>(out, removed);
    Put<uint32_t>(out, static_cast<uint32_t>(inserted.size()));
    PutText(out, inserted);
    PutChecksum(out, 0);
    return out;
}

ParsedRecord Damaged(std::string problem)
{
    // A new record has the status Damaged by default, and starting afresh drops whatever was
    // parsed so far.
    ParsedRecord record;
    record.problem = std::move(problem);
    return record;
}

} // namespace

uint64_t DigestOf(std::string_view bytes)
{
    return XXH3_64bits(bytes.data(), bytes.size());
}

RecordOrigin FileOrigin(const std::string &path, std::string_view bytes, const DecodedText &format)
{
    return FileOrigin(path, bytes.size(), DigestOf(bytes), format);
}

RecordOrigin FileOrigin(const std::string &path, uint64_t size, uint64_t digest, const DecodedText &format)
{
    RecordOrigin origin;
    origin.path = path;
    origin.size = size;
    origin.digest = digest;
    struct stat st {
    };
    // When stat fails, modifiedNs stays 0 and the rest of the origin is still filled in.
    if (::stat(path.c_str(), &st) == 0)
        origin.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    origin.encoding = format.encoding;
    origin.lineEnd = format.lineEnd;
    origin.byteOrderMark = format.byteOrderMark;
    return origin;
}

std::string RecoveryRecord::Header(const RecordOrigin &origin)
{
    std::string out(kMagic);
    // The magic is left out of the header's checksum; Parse likewise starts its sum after the
    // magic.
    const size_t from = out.size();
    Put<uint32_t>(out, static_cast<uint32_t>(origin.path.size()));
    out += origin.path;
    Put<uint32_t>(out, static_cast<uint32_t>(origin.title.size()));
    out += origin.title;
    Put<uint64_t>(out, origin.size);
    Put<int64_t>(out, origin.modifiedNs);
    Put<uint64_t>(out, origin.digest);
    // Written as explicit 0 and 1, so the stored bytes do not depend on the order of the enum's
    // values.
    Put<uint8_t>(out, origin.encoding == Encoding::Latin1 ? 1 : 0);
    Put<uint8_t>(out, origin.lineEnd == LineEnd::CrLf ? 1 : 0);
    Put<uint8_t>(out, origin.byteOrderMark ? 1 : 0);
    PutChecksum(out, from);
    return out;
}

std::string RecoveryRecord::Edit(uint32_t position, uint32_t removed, std::u16string_view inserted)
{
    return Entry(kEditTag, position, removed, inserted);
}

std::string RecoveryRecord::FullCopy(std::u16string_view text)
{
    return Entry(kFullCopyTag, 0, 0, text);
}

ParsedRecord RecoveryRecord::Parse(std::string_view bytes)
{
    Reader in(bytes);
    // Take gives an empty view when fewer than 8 bytes are there. An empty input or "KIVR" is a
    // beginning of the magic and counts as cut short, while "HELLO" is no record.
    if (in.Take(kMagic.size()) != kMagic)
        return Damaged(bytes.size() < kMagic.size() && kMagic.starts_with(bytes)
                           ? "it is cut short"
                           : "it is no recovery record");
    ParsedRecord record;
    RecordOrigin &origin = record.origin;
    const size_t headerFrom = in.At();
    // The length is used before the checksum has confirmed it. Take allows for that: a length
    // beyond the remaining bytes marks the reader short and copies nothing.
    origin.path = std::string(in.Take(in.Get<uint32_t>()));
    origin.title = std::string(in.Take(in.Get<uint32_t>()));
    origin.size = in.Get<uint64_t>();
    origin.modifiedNs = in.Get<int64_t>();
    origin.digest = in.Get<uint64_t>();
    origin.encoding = in.Get<uint8_t>() == 1 ? Encoding::Latin1 : Encoding::Utf8;
    origin.lineEnd = in.Get<uint8_t>() == 1 ? LineEnd::CrLf : LineEnd::Lf;
    origin.byteOrderMark = in.Get<uint8_t>() == 1;
    if (!in.ChecksumHolds(headerFrom))
        return Damaged(in.Short() ? "it is cut short" : "its header is damaged");
    record.status = ParsedRecord::Status::Complete;
    while (in.Left() > 0) {
        const size_t from = in.At();
        const char tag = in.Get<char>();
        RecordEdit edit;
        edit.position = in.Get<uint32_t>();
        edit.removed = in.Get<uint32_t>();
        // Held in 64 bits so that doubling it cannot wrap: 0x80000000 units would come to 0 bytes
        // in 32-bit arithmetic.
        const uint64_t units = in.Get<uint32_t>();
        const std::string_view raw = in.Take(units * sizeof(char16_t));
        const bool holds = in.ChecksumHolds(from);
        // Tested before the checksum result, because a short read makes that fail as well, and a
        // cut tail must not cost the earlier edits.
        if (in.Short()) {
            // The last write did not reach the disk whole: what came before it is good.
            record.status = ParsedRecord::Status::CutShort;
            break;
        }
        if (!holds || (tag != kEditTag && tag != kFullCopyTag))
            return Damaged("an edit in it is damaged");
        // A full copy already holds the result of the edits before it, so keeping them would apply
        // them twice.
        if (tag == kFullCopyTag) {
            record.hasFullCopy = true;
            record.fullCopy = Units(raw);
            record.edits.clear();
        } else {
            edit.inserted = Units(raw);
            record.edits.push_back(std::move(edit));
        }
    }
    return record;
}

bool RecoveryRecord::Replay(const ParsedRecord &record, std::u16string &text)
{
    if (record.status == ParsedRecord::Status::Damaged)
        return false;
    if (record.hasFullCopy)
        text = record.fullCopy;
    for (const RecordEdit &edit : record.edits) {
        // The position is tested first so that the subtraction cannot wrap. With 10 units of text,
        // position 8 and removed 3, just 2 units are left and the replay stops. The text may then
        // already hold earlier edits.
        if (edit.position > text.size() || edit.removed > text.size() - edit.position)
            return false;
        text.replace(edit.position, edit.removed, edit.inserted);
    }
    return true;
}

} // namespace kiv
