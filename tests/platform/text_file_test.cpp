/*
 * Checks how the bytes of a file become UTF-16 text whose line ends are single "\n" characters,
 * and how that text becomes the same bytes again. Decoding also reports the encoding, the line end
 * and the byte order mark, and encoding needs these back to restore the file. The same conversions
 * are tried through a caller's own buffer and through a decoder that hands out the text in pieces,
 * with the whole decoding as the measure. The reading tests work in a temporary folder named after
 * the process, so that runs side by side do not meet.
 */
#include "platform/PieceDecoder.h"
#include "platform/TextFile.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

// The encoder gets nothing but what the decoder reported. Each row keeps to one kind of line end,
// because the text holds just "\n" and a single LineEnd is applied to all of them.
TEST(TextFileTest, BytesComeBackUnchanged)
{
    struct Case {
        const char *name;
        // A std::string, so that NUL bytes can be part of a case. That row states its length of 6;
        // without it the text would end at the first NUL and be just "a".
        std::string bytes;
        // Bytes that break the strict rules of UTF-8 make the text Latin-1: an overlong form, an
        // encoded surrogate or a sequence cut off by the end. Empty input counts as UTF-8.
        kiv::Encoding encoding;
        // A text without any line end is expected to report Lf.
        kiv::LineEnd lineEnd;
    } cases[] = {
        {"crlf", "one\r\ntwo\r\n", kiv::Encoding::Utf8, kiv::LineEnd::CrLf},
        {"no final line end", "one\r\ntwo", kiv::Encoding::Utf8, kiv::LineEnd::CrLf},
        {"lf", "one\ntwo\n", kiv::Encoding::Utf8, kiv::LineEnd::Lf},
        {"utf8", "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80\r\n", kiv::Encoding::Utf8,
         kiv::LineEnd::CrLf},
        {"latin1", "gr\xFC\xDF\r\nna\xEFve", kiv::Encoding::Latin1, kiv::LineEnd::CrLf},
        {"nul bytes", std::string("a\0b\r\n\0", 6), kiv::Encoding::Utf8, kiv::LineEnd::CrLf},
        {"overlong is not utf8", "\xC0\xAF", kiv::Encoding::Latin1, kiv::LineEnd::Lf},
        {"surrogate is not utf8", "\xED\xA0\x80", kiv::Encoding::Latin1, kiv::LineEnd::Lf},
        {"cut sequence", "abc\xE2\x82", kiv::Encoding::Latin1, kiv::LineEnd::Lf},
        {"empty", "", kiv::Encoding::Utf8, kiv::LineEnd::Lf},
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
    EXPECT_EQ(kiv::DecodeText("a\r\nb\nc").text, u"a\nb\nc");
    // Two bytes that form a valid UTF-8 sequence and one byte that does not give the same
    // character.
    EXPECT_EQ(kiv::DecodeText("\xC3\xA9").text, u"\u00E9");
    EXPECT_EQ(kiv::DecodeText("\xE9").text, u"\u00E9");
}

TEST(TextFileTest, LatinOneTextThatGainsAnEuroSignIsWrittenAsUtf8)
{
    // Starts as Latin1, so that the Utf8 seen after the first call must come from that call.
    kiv::Encoding used = kiv::Encoding::Latin1;
    // The euro sign has no byte in ISO 8859-1, so the whole text changes its encoding: the e acute
    // before it takes two bytes as well.
    EXPECT_EQ(kiv::EncodeText(u"\u00E9\u20AC", kiv::Encoding::Latin1, kiv::LineEnd::CrLf, &used),
              "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(used, kiv::Encoding::Utf8);
    // The variable still holds Utf8 here; finding Latin1 afterwards shows that it is also written
    // when the encoding is kept.
    EXPECT_EQ(kiv::EncodeText(u"\u00E9\n", kiv::Encoding::Latin1, kiv::LineEnd::CrLf, &used), "\xE9\r\n");
    EXPECT_EQ(used, kiv::Encoding::Latin1);
}

// Plain ASCII is decoded and encoded several characters at a time: a line end, a CR or a wider
// character at any place of such a stretch, and at its ends, must still cross right both ways.
TEST(TextFileTest, EveryCharacterCrossesWhereverItFallsInAStretchOfAscii)
{
    const struct {
        const char *name;
        std::u16string character;
        // The bytes expected for the character in each form. An empty latin1 means ISO 8859-1
        // cannot hold it; lf and crlf are filled for the line end row and used there alone.
        std::string utf8, latin1, lf, crlf;
    } specials[] = {
        {"line end", u"\n", "\n", "\n", "\n", "\r\n"},
        {"lone CR", u"\r", "\r", "\r", "", ""},
        {"e acute", u"\u00E9", "\xC3\xA9", "\xE9", "", ""},
        {"DEL", u"\u007F", "\x7F", "\x7F", "", ""},
        {"euro", u"\u20AC", "\xE2\x82\xAC", "", "", ""},
        {"emoji", u"\U0001F600", "\xF0\x9F\x98\x80", "", "", ""},
    };
    // With 17 letters the character is inserted at 18 places, from 0, before the first letter, to
    // 17, after the last.
    const std::string ascii = "abcdefghijklmnopq";
    for (const auto &c : specials)
        for (size_t at = 0; at <= ascii.size(); ++at) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(at));
            std::u16string text(ascii.begin(), ascii.end());
            text.insert(at, c.character);
            auto expect = [&](const std::string &middle) {
                return ascii.substr(0, at) + middle + ascii.substr(at);
            };
            // Only "\n" changes with the chosen line end. A lone CR is an ordinary character and
            // stays one byte, even in a CR LF file.
            const bool lineEnd = c.character == u"\n";
            // A save encodes into a buffer of its own: the same bytes, or none for a Latin-1
            // text that cannot carry the character.
            auto into = [&](kiv::Encoding encoding, kiv::LineEnd ends) {
                // EncodeTextTo gets a bare pointer and no size, so the buffer must be made large
                // enough beforehand; the result says how many bytes of it count.
                std::string buffer(kiv::EncodedSizeLimit(text.size()), '\0');
                const std::optional<size_t> n = kiv::EncodeTextTo(text, encoding, ends, buffer.data());
                return n ? buffer.substr(0, *n) : std::string("(none)");
            };
            EXPECT_EQ(kiv::EncodeText(text, kiv::Encoding::Utf8, kiv::LineEnd::Lf),
                      expect(lineEnd ? c.lf : c.utf8));
            EXPECT_EQ(into(kiv::Encoding::Utf8, kiv::LineEnd::Lf), expect(lineEnd ? c.lf : c.utf8));
            EXPECT_EQ(kiv::EncodeText(text, kiv::Encoding::Utf8, kiv::LineEnd::CrLf),
                      expect(lineEnd ? c.crlf : c.utf8));
            EXPECT_EQ(into(kiv::Encoding::Utf8, kiv::LineEnd::CrLf), expect(lineEnd ? c.crlf : c.utf8));
            if (!c.latin1.empty()) {
                EXPECT_EQ(kiv::EncodeText(text, kiv::Encoding::Latin1, kiv::LineEnd::CrLf),
                          expect(lineEnd ? c.crlf : c.latin1));
                EXPECT_EQ(into(kiv::Encoding::Latin1, kiv::LineEnd::CrLf),
                          expect(lineEnd ? c.crlf : c.latin1));
            } else {
                // EncodeText would switch to UTF-8 here; EncodeTextTo returns no length instead,
                // and the caller has to deal with that.
                EXPECT_EQ(into(kiv::Encoding::Latin1, kiv::LineEnd::Lf), "(none)");
            }
            EXPECT_EQ(kiv::DecodeText(expect(lineEnd ? c.crlf : c.utf8)).text, text);
            if (!c.latin1.empty() && !lineEnd) {
                // One byte that is not UTF-8 makes the whole text ISO 8859-1.
                const auto decoded = kiv::DecodeText(expect(c.latin1) + "\xFF");
                EXPECT_EQ(decoded.text, text + u"\u00FF");
            }
        }
}

// A file decoded a piece at a time gives what decoding it whole gives, wherever the pieces end,
// and names the same characters above ASCII.
TEST(TextFileTest, PiecesAddUpToTheWholeText)
{
    const struct {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"CR LF lines", "one\r\ntwo\r\n\r\nthree\r\n"},
        {"no final line end, lone CRs", "a\rb\r\nc\r"},
        {"UTF-8 with a mark", "\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F\n\xE2\x90\x8D\n\xF0\x9F\x98\x80 x\n"},
        {"a late invalid byte", std::string(300, 'a') + "\n\xC3\xA9\n" + std::string(300, 'b') + "\xFF\n"},
        {"one long line", std::string(1000, 'x')},
        // Bytes already decoded are given back to the system as the pieces go.
        {"megabytes", [] {
             std::string lines;
             for (int i = 0; lines.size() < (size_t{3} << 20) + 77; ++i)
                 lines += "line " + std::to_string(i) + (i % 7 ? " gr\xC3\xBC\xC3\x9F\r\n" : " plain\r\n");
             return lines;
         }()},
    };
    for (const auto &c : cases) {
        const auto whole = kiv::DecodeText(c.bytes);
        // Collects UTF-16 units, not characters: the emoji adds two, its surrogate halves.
        std::u16string wide;
        for (char16_t u : whole.text)
            if (u >= 0x80)
                wide += u;
        // The size is a wish, not a limit, because a piece runs on to a line end. The row of 1000
        // x has none, so even size 1 must give it in a single piece.
        for (size_t size : {1, 2, 5, 64, 100000}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(size));
            kiv::PieceDecoder decoder(c.bytes);
            // Asked before the first piece is taken, so the answer must rest on all the bytes. In
            // the row with the late invalid byte the closing 0xFF makes the text Latin-1, and the
            // C3 A9 far before it are then two characters.
            EXPECT_EQ(decoder.Info().encoding, whole.encoding);
            EXPECT_EQ(decoder.Info().lineEnd, whole.lineEnd);
            EXPECT_EQ(decoder.Info().byteOrderMark, whole.byteOrderMark);
            std::u16string noted;
            decoder.ForEachWide([&](char16_t u) { noted += u; });
            EXPECT_EQ(noted, wide);
            std::u16string text;
            // The empty row never enters this loop, yet must report 100 percent like the others.
            while (!decoder.AtEnd()) {
                const std::u16string piece = decoder.Next(size);
                // An assertion that leaves the test: a decoder giving empty pieces before its end
                // would keep the loop running for ever.
                ASSERT_FALSE(piece.empty());
                if (!decoder.AtEnd()) {
                    EXPECT_EQ(piece.back(), u'\n') << "a piece ends after a line end";
                }
                text += piece;
            }
            EXPECT_EQ(text, whole.text);
            EXPECT_EQ(decoder.Percent(), 100);
        }
    }
}

TEST(TextFileTest, ReadErrorsUseTheCodesOfTheMessages)
{
    const auto dir = std::filesystem::temp_directory_path() / ("kiv-read-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string bytes;
    // The system reports ENOENT both for an absent file and for an absent folder; ReadWholeFile
    // has to tell the two apart. The folder and permission cases below come back as plain errno
    // values.
    EXPECT_EQ(kiv::ReadWholeFile((dir / "missing.txt").string(), bytes), kiv::ErrorFileNotFound);
    EXPECT_EQ(kiv::ReadWholeFile((dir / "nodir" / "x.txt").string(), bytes), kiv::ErrorPathNotFound);
    EXPECT_EQ(kiv::ReadWholeFile(dir.string(), bytes), EISDIR);
    const std::string exact(4096, 'x'); // exactly one block
    // The stream is a temporary, closed at the end of the statement, so the bytes are on file
    // before they are read.
    std::ofstream(dir / "block.txt", std::ios::binary) << exact;
    EXPECT_EQ(kiv::ReadWholeFile((dir / "block.txt").string(), bytes), 0);
    EXPECT_EQ(bytes, exact);
    // Root may read a file whatever its permission bits say, so the refusal can be checked for
    // other users alone.
    if (::geteuid() != 0) {
        std::filesystem::permissions(dir / "block.txt", std::filesystem::perms::none);
        EXPECT_EQ(kiv::ReadWholeFile((dir / "block.txt").string(), bytes), EACCES);
    }
    std::filesystem::remove_all(dir);
}

TEST(TextFileTest, ByteOrderMarkIsKeptAsAPropertyOfUtf8Text)
{
    const auto decoded = kiv::DecodeText("\xEF\xBB\xBFhi\r\n");
    EXPECT_TRUE(decoded.byteOrderMark);
    EXPECT_EQ(decoded.text, u"hi\n");
    // The mark is not part of the text, so it must be asked for again with the last argument, or
    // the file would lose it.
    EXPECT_EQ(kiv::EncodeText(decoded.text, decoded.encoding, decoded.lineEnd, nullptr, true),
              "\xEF\xBB\xBFhi\r\n");
    // In a Latin-1 file the same bytes are three letters of the text.
    const auto latin = kiv::DecodeText("\xEF\xBB\xBF\xE9");
    // The closing 0xE9 is an unfinished UTF-8 sequence, which makes the whole text Latin-1.
    EXPECT_FALSE(latin.byteOrderMark);
    EXPECT_EQ(latin.text, u"\u00EF\u00BB\u00BF\u00E9");
}

// Reading a FIFO, a device or a socket would wait or never end; a file bigger than the limit
// would abort for want of memory. Each is refused before anything is read.
TEST(TextFileTest, OnlyRegularFilesWithinTheLimitAreRead)
{
    const auto dir = std::filesystem::temp_directory_path() / ("kiv-special-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string bytes;
    EXPECT_EQ(kiv::ReadWholeFile(fifo.string(), bytes), kiv::ErrorNotAFile);
    EXPECT_EQ(kiv::ReadWholeFile("/dev/zero", bytes), kiv::ErrorNotAFile);
    std::ofstream(dir / "ten.txt", std::ios::binary) << "0123456789";
    // The limit is inclusive: ten bytes are refused with a limit of 9 and read with a limit of 10.
    EXPECT_EQ(kiv::ReadWholeFile((dir / "ten.txt").string(), bytes, 9), kiv::ErrorTooLarge);
    EXPECT_EQ(kiv::ReadWholeFile((dir / "ten.txt").string(), bytes, 10), 0);
    EXPECT_EQ(bytes, "0123456789");
    // A sparse file of a terabyte: the size alone refuses it.
    std::filesystem::resize_file(dir / "ten.txt", 1ull << 40);
    EXPECT_EQ(kiv::ReadWholeFile((dir / "ten.txt").string(), bytes), kiv::ErrorTooLarge);
    // The string still held the ten digits of the read before, so finding it empty shows that a
    // refused read clears it.
    EXPECT_TRUE(bytes.empty());
    std::filesystem::remove_all(dir);
}

} // namespace
