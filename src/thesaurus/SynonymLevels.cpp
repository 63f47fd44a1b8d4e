/*
 * Keeps the browsed lists as a stack whose last element is the current level.
 */
#include "thesaurus/SynonymLevels.h"

#include "thesaurus/ThesaurusFormat.h"

namespace kiv
{

void SynonymLevels::PushLevel(std::u16string word, std::u16string record)
{
    levels_.push_back({std::move(word), std::move(record), 0});
}

bool SynonymLevels::PopLevel()
{
    // Level 1 is kept, so Top still has an element to return.
    if (levels_.size() < 2)
        return false;
    levels_.pop_back();
    return true;
}

std::vector<std::u16string> SynonymLevels::Rows() const
{
    return levels_.empty() ? std::vector<std::u16string>{} : SplitRecord(levels_.back().record);
}

} // namespace kiv
