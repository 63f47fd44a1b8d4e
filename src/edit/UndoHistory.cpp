#include "edit/UndoHistory.h"

#include "edit/TextBuffer.h"

namespace kiv
{

void UndoHistory::BeginStep()
{
    if (depth_++ == 0)
        stepOpen_ = false;
}

void UndoHistory::ContinueStep()
{
    if (depth_++ == 0)
        stepOpen_ = !steps_.empty();
}

void UndoHistory::EndStep()
{
    if (depth_ > 0)
        --depth_;
}

void UndoHistory::OpenStep(Join join)
{
    // A saved state that Undo went below can never come back once a new step is made.
    if (savePoint_ != kNoSavePoint && savePoint_ > steps_.size())
        savePoint_ = kNoSavePoint;
    steps_.push_back({edits_.size(), join});
}

void UndoHistory::Record(size_t position, std::u16string_view removed, size_t inserted, Join join)
{
    if (removed.empty() && inserted == 0)
        return;
    if (depth_ > 0) {
        if (!stepOpen_) {
            OpenStep(Join::None);
            stepOpen_ = true;
        }
    } else {
        bool joins = false;
        if (join != Join::None && !steps_.empty() && steps_.back().join == join && !AtSavePoint()) {
            const Edit &last = edits_.back();
            if (join == Join::Typing)
                joins =
                    removed.empty() && last.removedLength == 0 && position == last.position + last.inserted;
            else // Delete goes on at the same place, Backspace just before it
                joins = inserted == 0 && last.inserted == 0 &&
                        (position == last.position || position + removed.size() == last.position);
        }
        if (!joins)
            OpenStep(join);
    }
    if (!edits_.empty() && steps_.back().firstEdit < edits_.size() && join != Join::None && depth_ == 0) {
        Edit &last = edits_.back();
        // Runs of typing or deleting grow one edit instead of adding one per key.
        if (join == Join::Typing && last.removedLength == 0 && removed.empty() &&
            position == last.position + last.inserted) {
            last.inserted += inserted;
            return;
        }
        if (join == Join::Deleting && last.inserted == 0 && inserted == 0 &&
            last.removedAt + last.removedLength == pool_.size()) {
            if (position == last.position) { // Delete: the removed text follows
                pool_.append(removed);
                last.removedLength += removed.size();
                return;
            }
            if (position + removed.size() == last.position) { // Backspace: it comes before
                pool_.insert(last.removedAt, removed);
                last.removedLength += removed.size();
                last.position = position;
                return;
            }
        }
    }
    edits_.push_back({position, inserted, pool_.size(), removed.size()});
    pool_.append(removed);
}

UndoHistory::Undone UndoHistory::Undo(TextBuffer &buffer)
{
    Undone undone;
    if (steps_.empty())
        return undone;
    const Step step = steps_.back();
    steps_.pop_back();
    for (size_t i = edits_.size(); i-- > step.firstEdit;) {
        const Edit &e = edits_[i];
        buffer.Replace(e.position, e.inserted,
                       std::u16string_view(pool_).substr(e.removedAt, e.removedLength));
        undone = {e.position, e.removedLength};
    }
    if (step.firstEdit < edits_.size())
        pool_.resize(edits_[step.firstEdit].removedAt);
    edits_.resize(step.firstEdit);
    return undone;
}

void UndoHistory::Clear()
{
    edits_.clear();
    pool_.clear();
    steps_.clear();
    savePoint_ = 0;
}

void UndoHistory::SetSavePoint()
{
    savePoint_ = steps_.size();
}

} // namespace kiv
