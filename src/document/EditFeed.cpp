/*
 * Turns the control's change notices into calls of two callbacks, skipping those made while a file
 * loads.
 */
#include "document/EditFeed.h"

#include "edit/MleWindow.h"

EditFeed::EditFeed(MleWindow *mle, qsizetype largestText, Edit edit, Modified modified, QObject *parent)
    : QObject(parent), mle_(mle), largestText_(largestText), edit_(std::move(edit))
{
    listener_ = mle->AddChangeListener([this](const kiv::TextChange &change) { OnChange(change); });
    connect(mle, &MleWindow::modificationChanged, this,
            [modified = std::move(modified)](bool changed) { modified(changed); });
}

EditFeed::~EditFeed()
{
    // The QPointer is null when the control went first.
    if (mle_)
        mle_->RemoveChangeListener(listener_);
}

void EditFeed::OnChange(const kiv::TextChange &change)
{
    // The text coming in from a file is no edit.
    if (mle_->IsLoading())
        return;
    const int position = static_cast<int>(change.position);
    const int added = static_cast<int>(change.inserted);
    if (added > largestText_) {
        edit_(position, static_cast<int>(change.removed), nullptr);
        return;
    }
    int at = position;
    // The change is already made, so its text is read back: replacing 3 characters at 10 by "ab"
    // gives (10, 3, "ab"). A pure deletion gives an empty string, not null.
    const QString inserted = added > 0 ? mle_->Export(at, added, MleWindow::Format::Lf) : QString();
    edit_(position, static_cast<int>(change.removed), &inserted);
}
