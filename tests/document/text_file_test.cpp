/*
 * Checks the way from file bytes to text and back. DecodeText picks an encoding and a line end and
 * gives text with single \n line ends; EncodeText needs both choices again to rebuild the bytes.
 * ReadWholeFile is tested on its own with real files, for its return codes and for a file of
 * exactly 4096 bytes.
 */
#include "document/TextFile.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{

TEST(TextFileTest, BytesComeBackUnchanged)
{
    // Byte sequences that are not valid UTF-8 are expected as Latin-1, where each byte is one
    // character and so nothing is lost. Cases without a line end expect CrLf, the default.
    struct Case {
        const char *name;
        std::string bytes;
        kiv::Encoding encoding;
        kiv::LineEnd lineEnd;
    } cases[] = {
        {"crlf", "one\r\ntwo\r\n", kiv::Encoding::Utf8, kiv::LineEnd::CrLf},
        {"no final line end", "one\r\ntwo", kiv::Encoding::Utf8, kiv::LineEnd::CrLf},
        {"lf", "one\ntwo\n", kiv::Encoding::Utf8, kiv::LineEnd::Lf},
        {"utf8", "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80\r\n", kiv::Encoding::Utf8,
         kiv::LineEnd::CrLf},
        {"latin1", "gr\xFC\xDF\r\nna\xEFve", kiv::Encoding::Latin1, kiv::LineEnd::CrLf},
        {"nul bytes", std::string("a\0b\r\n\0", 6), kiv::Encoding::Utf8, kiv::LineEnd::CrLf},
        {"overlong is not utf8", "\xC0\xAF", kiv::Encoding::Latin1, kiv::LineEnd::CrLf},
        {"surrogate is not utf8", "\xED\xA0\x80", kiv::Encoding::Latin1, kiv::LineEnd::CrLf},
        {"cut sequence", "abc\xE2\x82", kiv::Encoding::Latin1, kiv::LineEnd::CrLf},
        {"empty", "", kiv::Encoding::Utf8, kiv::LineEnd::CrLf},
    };
    for (const auto &c : cases) {
        const auto decoded = kiv::DecodeText(c.bytes);
        EXPECT_EQ(decoded.encoding, c.encoding) << c.name;
        EXPECT_EQ(decoded.lineEnd, c.lineEnd) << c.name;
        EXPECT_EQ(kiv::EncodeText(decoded.text, decoded.encoding, decoded.lineEnd), c.bytes) << c.name;
    }
}

TEST(TextFileTest, LineEndsBecomeOneCharacter)
{
    // Both kinds of line end in one text become \n, so encoding this text again with a single
    // LineEnd would not restore the mixture.
    EXPECT_EQ(kiv::DecodeText("a\r\nb\nc").text, u"a\nb\nc");
    EXPECT_EQ(kiv::DecodeText("\xC3\xA9").text, u"\u00E9");
    EXPECT_EQ(kiv::DecodeText("\xE9").text, u"\u00E9");
}

TEST(TextFileTest, LatinOneTextThatGainsAnEuroSignIsWrittenAsUtf8)
{
    kiv::Encoding used = kiv::Encoding::Latin1;
    EXPECT_EQ(kiv::EncodeText(u"\u00E9\u20AC", kiv::Encoding::Latin1, kiv::LineEnd::CrLf, &used),
              "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(used, kiv::Encoding::Utf8);
    EXPECT_EQ(kiv::EncodeText(u"\u00E9\n", kiv::Encoding::Latin1, kiv::LineEnd::CrLf, &used), "\xE9\r\n");
    EXPECT_EQ(used, kiv::Encoding::Latin1);
}

TEST(TextFileTest, ReadErrorsUseTheCodesOfTheMessages)
{
    const auto dir = std::filesystem::temp_directory_path() / ("kiv-read-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string bytes;
    EXPECT_EQ(kiv::ReadWholeFile((dir / "missing.txt").string(), bytes), kiv::ErrorFileNotFound);
    // A missing file and a missing directory both give ENOENT when opened, yet the caller gets a
    // different code for each.
    EXPECT_EQ(kiv::ReadWholeFile((dir / "nodir" / "x.txt").string(), bytes), kiv::ErrorPathNotFound);
    EXPECT_EQ(kiv::ReadWholeFile(dir.string(), bytes), EISDIR);
    const std::string exact(4096, 'x'); // exactly one block
    std::ofstream(dir / "block.txt", std::ios::binary) << exact;
    EXPECT_EQ(kiv::ReadWholeFile((dir / "block.txt").string(), bytes), 0);
    EXPECT_EQ(bytes, exact);
    // Root can read the file whatever its mode, so this check would fail for root.
    if (::geteuid() != 0) {
        std::filesystem::permissions(dir / "block.txt", std::filesystem::perms::none);
        EXPECT_EQ(kiv::ReadWholeFile((dir / "block.txt").string(), bytes), EACCES);
    }
    // Deleting block.txt needs permission on its directory, not on the file, so its empty mode
    // does not matter here.
    std::filesystem::remove_all(dir);
}

} // namespace
