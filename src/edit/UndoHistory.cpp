/*
 * Records edits as positions and lengths, keeps the removed text in one shared pool, and replays
 * them backwards to undo a step. A step is just the index of its first edit; it reaches up to the
 * next step's first edit, or to the end of the list. Edits, pool and positions therefore grow and
 * shrink together at their ends, like stacks. The buffer must stand exactly as the last recorded
 * edit left it when Undo runs, since positions are not checked against it.
 */
#include "edit/UndoHistory.h"

#include "edit/TextBuffer.h"

namespace kiv
{

void UndoHistory::BeginStep()
{
    // Only the outermost call resets the flag. The step itself opens with the first real edit, so
    // a command that changes nothing leaves no empty step to undo.
    if (depth_++ == 0)
        stepOpen_ = false;
}

void UndoHistory::ContinueStep()
{
    // Treating the last step as already open makes new edits land in it; with an empty history the
    // first edit opens a step as usual.
    if (depth_++ == 0)
        stepOpen_ = !steps_.empty();
}

void UndoHistory::EndStep()
{
    if (depth_ > 0)
        --depth_;
}

// With a save at 5 steps and Undo back to 3, the mark is dropped here; otherwise two new steps
// would bring the count to 5 again and pass for the saved text.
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
        // Joining leaves the step count unchanged, so a key typed right after a save must open a
        // new step, or the changed text would still count as saved.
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
    // A step opened just above has no edit yet, so its firstEdit equals edits_.size(); the test
    // keeps an edit of the step before from being grown.
    if (!edits_.empty() && steps_.back().firstEdit < edits_.size() && join != Join::None && depth_ == 0) {
        Edit &last = edits_.back();
        // Runs of typing or deleting grow one edit instead of adding one per key.
        if (join == Join::Typing && last.removedLength == 0 && removed.empty() &&
            position == last.position + last.inserted) {
            last.inserted += inserted;
            return;
        }
        // The removed text can grow only while it is the tail of the pool; otherwise it would run
        // into another edit's text.
        if (join == Join::Deleting && last.inserted == 0 && inserted == 0 &&
            last.removedAt + last.removedLength == pool_.size()) {
            if (position == last.position) { // Delete: the removed text follows
                pool_.append(removed);
                last.removedLength += removed.size();
                return;
            }
            if (position + removed.size() == last.position) { // Backspace: it comes before
                // After removing "b" at 5, Backspace removes "a" at 4, and 4 + 1 == 5: "a" goes in
                // front, so the pool holds "ab" in text order.
                pool_.insert(last.removedAt, removed);
                last.removedLength += removed.size();
                last.position = position;
                return;
            }
        }
    }
    // The pool and positions sizes are taken before anything is appended, so they are the offsets
    // where this edit's data starts.
    edits_.push_back({position, inserted, pool_.size(), removed.size(), positions_.size()});
    pool_.append(removed);
}

void UndoHistory::RecordEach(const std::vector<size_t> &positions, std::u16string_view removed, size_t each,
                             size_t inserted)
{
    if (positions.empty() || (each == 0 && inserted == 0))
        return;
    if (depth_ == 0) {
        OpenStep(Join::None);
    } else if (!stepOpen_) {
        OpenStep(Join::None);
        stepOpen_ = true;
    }
    edits_.push_back({positions.front(), inserted, pool_.size(), each, positions_.size(), positions.size()});
    pool_.append(removed.substr(0, each * positions.size()));
    positions_.insert(positions_.end(), positions.begin(), positions.end());
}

UndoHistory::Undone UndoHistory::Undo(TextBuffer &buffer)
{
    Undone undone;
    if (steps_.empty())
        return undone;
    const Step step = steps_.back();
    steps_.pop_back();
    const std::u16string_view pool(pool_);
    // Each position was measured with the earlier edits already made, so the later ones must be
    // taken back first.
    for (size_t i = edits_.size(); i-- > step.firstEdit;) {
        const Edit &e = edits_[i];
        if (e.count == 1) {
            buffer.Replace(e.position, e.inserted, pool.substr(e.removedAt, e.removedLength));
            undone = {e.position, e.removedLength};
            continue;
        }
        // Where the ranges are now: each later one moved by what the ones before it changed.
        const auto grown =
            static_cast<std::ptrdiff_t>(e.inserted) - static_cast<std::ptrdiff_t>(e.removedLength);
        std::vector<size_t> now(positions_.begin() + static_cast<std::ptrdiff_t>(e.positionsAt),
                                positions_.begin() + static_cast<std::ptrdiff_t>(e.positionsAt + e.count));
        // Ranges at 2 and 10 that each went from 3 to 5 characters give grown = 2, so they now
        // start at 2 and 12. Signed arithmetic is needed because grown is negative when the text
        // shrank.
        for (size_t k = 0; k < now.size(); ++k)
            now[k] = static_cast<size_t>(static_cast<std::ptrdiff_t>(now[k]) +
                                         static_cast<std::ptrdiff_t>(k) * grown);
        buffer.ReplaceEach(now, e.inserted, [&](size_t k) {
            return pool.substr(e.removedAt + k * e.removedLength, e.removedLength);
        });
        // As if undone one by one, the last taken back is the range made first: the last one.
        undone = {positions_[e.positionsAt + e.count - 1], e.removedLength};
    }
    if (step.firstEdit < edits_.size()) {
        // The first edit's offsets mark where the step's data began, so they must be read before
        // edits_ is cut.
        pool_.resize(edits_[step.firstEdit].removedAt);
        positions_.resize(edits_[step.firstEdit].positionsAt);
    }
    edits_.resize(step.firstEdit);
    return undone;
}

void UndoHistory::Clear()
{
    edits_.clear();
    pool_.clear();
    positions_.clear();
    steps_.clear();
    savePoint_ = 0;
}

void UndoHistory::SetSavePoint()
{
    savePoint_ = steps_.size();
}

} // namespace kiv
