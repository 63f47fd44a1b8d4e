#pragma once
// The lists the synonym form has shown, one level each: the word looked up, the record found and
// the row last selected in it. More and Look up push a level, Previous list pops one.
#include <cstddef>
#include <string>
#include <vector>

namespace kiv
{

class SynonymLevels
{
  public:
    struct Level {
        std::u16string word;
        std::u16string record; // headword, ",", synonyms ...
        int selected = 0;      // the row last selected on this level
    };

    // A new top level with its first row selected.
    void PushLevel(std::u16string word, std::u16string record);
    // Drops the top level unless it is the only one; false when it is.
    bool PopLevel();

    // The current level; there is always one once the first is pushed.
    const Level &Top() const { return levels_.back(); }
    void SetSelected(int row) { levels_.back().selected = row; }
    std::size_t Count() const { return levels_.size(); }
    // Previous list is offered exactly while there is a level to go back to.
    bool CanGoBack() const { return levels_.size() >= 2; }

    // The rows of the current level: the headword first, then the synonyms.
    std::vector<std::u16string> Rows() const;

  private:
    std::vector<Level> levels_;
};

} // namespace kiv
