#include "platform/PieceDecoder.h"

#include "platform/ByteScan.h"
#include "platform/HugeBlock.h"
#include "platform/Utf8.h"

#include <algorithm>

namespace kiv
{

PieceDecoder::PieceDecoder(std::string bytes) : bytes_(std::move(bytes))
{
    info_ = DecodeInfo(bytes_);
    if (info_.byteOrderMark)
        at_ = kByteOrderMark.size();
}

int PieceDecoder::Percent() const
{
    return bytes_.empty() ? 100 : static_cast<int>(std::min(at_, bytes_.size()) * 100 / bytes_.size());
}

void PieceDecoder::ForEachWide(const std::function<void(char16_t)> &note) const
{
    const std::string_view bytes = bytes_;
    if (info_.encoding == Encoding::Latin1) {
        for (size_t i = at_; (i = FirstNonAscii(bytes, i)) != std::string_view::npos; ++i)
            note(static_cast<unsigned char>(bytes[i]));
        return;
    }
    char32_t cp = 0;
    for (size_t i = at_; (i = FirstNonAscii(bytes, i)) != std::string_view::npos;) {
        i += std::max<size_t>(1, DecodeUtf8(bytes, i, cp));
        if (cp >= 0x10000) {
            note(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            note(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            note(static_cast<char16_t>(cp));
        }
    }
}

std::u16string PieceDecoder::Next(size_t size)
{
    if (AtEnd())
        return {};
    // A piece ends after a LF: never inside a CR LF or a UTF-8 sequence.
    size_t end = std::min(bytes_.size(), at_ + std::max<size_t>(size, 1));
    if (end < bytes_.size()) {
        const size_t lf = bytes_.find('\n', end - 1);
        end = lf == std::string::npos ? bytes_.size() : lf + 1;
    }
    std::u16string piece(end - at_, u'\0');
    piece.resize(DecodeBytesTo(std::string_view(bytes_).substr(at_, end - at_),
                               info_.encoding == Encoding::Latin1, piece.data()));
    at_ = end;
    if (AtEnd()) {
        std::string().swap(bytes_); // the document holds the text now
    } else if (at_ - released_ >= kReleaseStep) {
        // The file's bytes and its whole text never take room at once: a 50 MB file would
        // otherwise hold 150 MB at the end of its load.
        ReleasePages(bytes_.data() + released_, at_ - released_);
        released_ = at_ / kReleaseStep * kReleaseStep;
    }
    return piece;
}

} // namespace kiv
