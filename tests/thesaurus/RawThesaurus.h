#pragma once
// Builds thesaurus files for the tests without the writer under test: each character's five bits
// are set one at a time, straight from the file's description. Blocks may be given any key and
// any text, in any order, so that damaged and unusual files can be made as easily as good ones.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kivtest
{

inline unsigned CodeOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned>(c - 'A' + 1);
    switch (c) {
    case ',':
        return 27;
    case '-':
        return 28;
    case '.':
        return 29;
    case '/':
        return 30;
    case ' ':
        return 31;
    default:
        return 0;
    }
}

// One 1024-byte data block: key at 0, the text's codes packed from byte 5, lowest bit first.
inline std::string PackBlock(std::string_view key, std::string_view text)
{
    std::string block(1024, '\0');
    block[0] = key.size() > 0 ? key[0] : '\0';
    block[1] = key.size() > 1 ? key[1] : '\0';
    for (std::size_t i = 0; i < text.size() && i < 1630; ++i) {
        const unsigned code = CodeOf(text[i]);
        for (unsigned b = 0; b < 5; ++b) {
            const std::size_t bit = 5 * i + b;
            if (code & (1u << b))
                block[5 + bit / 8] =
                    static_cast<char>(static_cast<unsigned char>(block[5 + bit / 8]) | (1u << (bit % 8)));
        }
    }
    return block;
}

struct RawBlock {
    std::string key;
    std::string text;
};

// The index block listing the given keys as entries 1, 2, ...
inline std::string PackIndex(const std::vector<std::string> &keys)
{
    std::string index(1024, '\0');
    for (std::size_t n = 1; n <= keys.size() && n <= 447; ++n) {
        index[128 + 2 * n] = keys[n - 1].size() > 0 ? keys[n - 1][0] : '\0';
        index[128 + 2 * n + 1] = keys[n - 1].size() > 1 ? keys[n - 1][1] : '\0';
    }
    return index;
}

// A whole file whose index lists the blocks' own keys.
inline std::string PackFile(const std::vector<RawBlock> &blocks)
{
    std::vector<std::string> keys;
    for (const RawBlock &b : blocks)
        keys.push_back(b.key);
    std::string file = PackIndex(keys);
    for (const RawBlock &b : blocks)
        file += PackBlock(b.key, b.text);
    return file;
}

inline void WriteBytes(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh directory for one test's files, removed with everything in it at the end.
class TempDir
{
  public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kivthes-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path &Path() const { return path_; }
    std::string File(const std::string &name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

inline std::u16string U16(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

inline std::string Ascii(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text)
        out.push_back(static_cast<char>(c));
    return out;
}

} // namespace kivtest
