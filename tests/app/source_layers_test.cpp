// The folders under src/ stand in layers: a file includes from its own folder and from folders
// beneath it, never from one above or beside it, so the includes form no circle and a change to the
// main window rebuilds only the top.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// From the top down; folders on one row may not include each other. A new folder gets a row.
const std::vector<std::vector<std::string>> Layers = {
    {"app"},       {"remote", "print", "spell", "thesaurus"},
    {"layout"},    {"document"},
    {"edit"},      {"chrome"},
    {"ui"},        {"platform"},
    {"resources"},
};

struct Include {
    std::string file;
    int line;
    std::string folder;
};

std::vector<Include> IncludesOf(const fs::path &file, const fs::path &root)
{
    static const std::regex quoted(R"(^\s*#\s*include\s*"([A-Za-z0-9_]+)/)");
    std::vector<Include> out;
    std::ifstream in(file);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        std::smatch m;
        if (std::regex_search(text, m, quoted))
            out.push_back({fs::relative(file, root).string(), number, m[1]});
    }
    return out;
}

} // namespace

TEST(SourceLayersTest, EveryIncludeGoesToTheSameFolderOrOneBeneath)
{
    const fs::path root = fs::path(KIV_TEST_DATA) / ".." / ".." / "src";
    ASSERT_TRUE(fs::is_directory(root)) << root;
    std::map<std::string, int> rank;
    for (size_t i = 0; i < Layers.size(); ++i)
        for (const auto &folder : Layers[i])
            rank[folder] = static_cast<int>(i);

    int files = 0;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        ++files;
        const std::string folder = fs::relative(entry.path(), root).begin()->string();
        ASSERT_TRUE(rank.count(folder)) << "folder src/" << folder << " has no layer";
        for (const Include &inc : IncludesOf(entry.path(), root)) {
            if (inc.folder == folder)
                continue;
            ASSERT_TRUE(rank.count(inc.folder))
                << inc.file << ":" << inc.line << " includes from " << inc.folder;
            EXPECT_GT(rank[inc.folder], rank[folder])
                << inc.file << ":" << inc.line << " (" << folder << ") includes from " << inc.folder
                << ", which is not beneath it";
        }
    }
    EXPECT_GT(files, 100); // the walk found the tree
}
