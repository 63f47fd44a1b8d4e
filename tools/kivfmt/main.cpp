// kivfmt: the editor's text operations as a filter from standard input to standard output.
#include "FilterOptions.h"
#include "Reflow.h"
#include "RewrapStream.h"
#include "StreamText.h"

#include "edit/QuotedPaste.h"
#include "edit/TextTransform.h"
#include "platform/StandardOptions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr int ExitFailure = 1;

int TransformOperation(kiv::FilterCommand command)
{
    switch (command) {
    case kiv::FilterCommand::Rewrap:
        return kiv::RewrapOperation;
    case kiv::FilterCommand::Indent:
        return kiv::IndentOperation;
    case kiv::FilterCommand::Join:
        return kiv::RemoveCrOperation;
    case kiv::FilterCommand::Upper:
        return kiv::UpperCaseOperation;
    case kiv::FilterCommand::Lower:
        return kiv::LowerCaseOperation;
    case kiv::FilterCommand::Mixed:
        return kiv::MixedCaseOperation;
    case kiv::FilterCommand::Toggle:
        return kiv::ToggleCaseOperation;
    case kiv::FilterCommand::Rot13:
        return kiv::Rot13Operation;
    default:
        // Quote, Help and Reflow have no operation number here. Apply and main deal with them
        // before they would call this.
        return -1;
    }
}

bool ReadAll(std::FILE *in, std::string &bytes)
{
    // Knowing a file's size saves growing the buffer again and again.
    struct stat info {
    };
    // The size is only a hint: a pipe, or a file that grows meanwhile, is still read to its end by
    // the loop below.
    if (fstat(fileno(in), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[1 << 16];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        bytes.append(buffer, got);
    // fread returns 0 both at the end of the input and on an error, so only ferror tells a
    // complete read from a broken one.
    return !std::ferror(in);
}

// What the editor would insert for the selection `selection` (CR LF line ends).
std::u16string Apply(const kiv::FilterOptions &options, std::u16string &&selection)
{
    // The prefix is decoded apart from the input, so the two may differ in encoding. One prefix
    // character above 0xFF makes EncodeWithLfLineEnds write the whole output as UTF-8.
    if (options.command == kiv::FilterCommand::Quote) {
        const kiv::StreamText prefix = kiv::DecodeStreamBytes(options.prefix);
        return kiv::QuotedPasteText(selection, prefix.text, options.width);
    }
    // TransformText edits the selection in place. When it returns false the result is empty text,
    // which main writes as empty output with status 0.
    if (!kiv::TransformText(selection, TransformOperation(options.command), options.width, options.indent))
        return {};
    // A named rvalue reference is an lvalue, so before C++20 a plain return would copy the whole
    // text.
    return std::move(selection);
}

int WriteOutput(const std::string &output)
{
    // fwrite may only fill the buffer of stdout, so an error such as a full disk can first show in
    // fflush. Both must succeed before 0 is returned.
    if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "kivfmt: error writing standard output: %s\n", std::strerror(errno));
        return ExitFailure;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto answered = kiv::AnswerStandardOption("kivfmt", arguments, kiv::FilterUsage()))
        return *answered;
    const auto parsed = kiv::ParseFilterOptions(arguments);
    // The parser hands back either the options or a message. The message must be ruled out first,
    // since std::get below throws if the variant holds the string.
    if (const auto *message = std::get_if<std::string>(&parsed))
        return kiv::UsageError("kivfmt", *message);
    const auto &options = std::get<kiv::FilterOptions>(parsed);
    if (options.command == kiv::FilterCommand::Help) // -h
        return *kiv::AnswerStandardOption("kivfmt", {"--help"}, kiv::FilterUsage());

    // This path works on the raw descriptors, so nothing may be read from stdin through stdio
    // before it: bytes already in that buffer would be missing from the output.
    if (options.command == kiv::FilterCommand::Rewrap) {
        // A piece at a time rather than the whole input at once: the same bytes, in less memory.
        const kiv::StreamResult result = kiv::RewrapStream(options.width).Run(STDIN_FILENO, STDOUT_FILENO);
        if (result.error == kiv::StreamError::None)
            return 0;
        std::fprintf(stderr, "kivfmt: error %s: %s\n",
                     result.error == kiv::StreamError::Read ? "reading standard input"
                                                            : "writing standard output",
                     std::strerror(result.errorNumber));
        return ExitFailure;
    }

    std::string bytes;
    if (!ReadAll(stdin, bytes)) {
        std::fprintf(stderr, "kivfmt: error reading standard input: %s\n", std::strerror(errno));
        return ExitFailure;
    }
    // Reflow takes the undecoded bytes, so it branches off before the text is converted.
    if (options.command == kiv::FilterCommand::Reflow)
        return WriteOutput(kiv::ReflowBytes(bytes, options.width));
    // The line ends are widened here and narrowed again on the way out: "a\nb" is edited as
    // "a\r\nb" and written as "a\nb".
    kiv::StreamText input = kiv::DecodeStreamBytes(bytes, kiv::LineEnds::CrLf);
    const std::u16string result = Apply(options, std::move(input.text));
    // Reusing the buffer needs the decoded text to be a copy of its own, as it is: encoding clears
    // the buffer before it writes. Moving input.text away above leaves the utf8 flag intact.
    std::string &output = bytes; // its memory is already there
    kiv::EncodeWithLfLineEnds(result, input.utf8, output);

    return WriteOutput(output);
}
