#include "Reflow.h"

#include "StreamText.h"

#include "edit/QuoteReflow.h"
#include "platform/TextFile.h"

namespace kiv
{

std::string ReflowBytes(std::string_view bytes, int width)
{
    const StreamText input = DecodeStreamBytes(bytes);
    // Written with LF "line ends", the text's own CRs and LFs go out exactly as they are.
    return EncodeText(ReflowQuoted(input.text, width), input.utf8 ? Encoding::Utf8 : Encoding::Latin1,
                      LineEnd::Lf);
}

} // namespace kiv
