/*
 * Gives a test its own directory under the system's temporary path, deleted with its contents when
 * the object goes out of scope, and moves whole files in and out as raw bytes.
 */
#pragma once
// A fresh directory per test, with helpers to write and read the dictionary files in it.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>

namespace kivtest
{

class TempDir
{
  public:
    TempDir()
    {
        // mkdtemp replaces the six X characters in this buffer, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "kivspell-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir()
    {
        // A failed removal goes into ec; an exception leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &Path() const { return path_; }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline void WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace kivtest
