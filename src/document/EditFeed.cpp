#include "document/EditFeed.h"

#include "edit/MleWindow.h"

#include <QTextDocument>

EditFeed::EditFeed(MleWindow *mle, Edit edit, Modified modified, QObject *parent)
    : QObject(parent), mle_(mle), edit_(std::move(edit))
{
    connect(mle->document(), &QTextDocument::contentsChange, this, &EditFeed::OnContentsChange);
    connect(mle->document(), &QTextDocument::modificationChanged, this,
            [modified = std::move(modified)](bool changed) { modified(changed); });
}

void EditFeed::OnContentsChange(int position, int removed, int added)
{
    // The text coming in from a file is no edit.
    if (mle_->IsLoading())
        return;
    // The document counts its closing block end, which the text does not have, in both numbers.
    const int end = mle_->GetNumChars();
    if (position + added > end) {
        const int over = position + added - end;
        added -= over;
        removed = std::max(0, removed - over);
    }
    int at = position;
    edit_(position, removed, added > 0 ? mle_->Export(at, added, MleWindow::Format::Lf) : QString());
}
