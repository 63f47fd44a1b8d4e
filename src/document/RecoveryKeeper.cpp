#include "document/RecoveryKeeper.h"

#include "document/EditFeed.h"
#include "edit/MleWindow.h"
#include "platform/RecoveryFolder.h"

#include <QTimer>

#include <cstring>

namespace
{

std::u16string_view View(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), static_cast<size_t>(text.size())};
}

} // namespace

RecoveryKeeper::RecoveryKeeper(MleWindow *mle, kiv::RecordOrigin origin, QObject *parent)
    : QObject(parent), mle_(mle), origin_(std::move(origin)), textIsFile_(!origin_.path.empty()),
      flushTimer_(new QTimer(this)), syncTimer_(new QTimer(this)), pauseTimer_(new QTimer(this))
{
    pauseTimer_->setSingleShot(true);
    pauseTimer_->setInterval(kPauseMilliseconds);
    connect(pauseTimer_, &QTimer::timeout, this, &RecoveryKeeper::CopyInBackground);
    flushTimer_->setSingleShot(true);
    flushTimer_->setInterval(0);
    syncTimer_->setSingleShot(true);
    syncTimer_->setInterval(kSyncMilliseconds);
    connect(flushTimer_, &QTimer::timeout, this, &RecoveryKeeper::Flush);
    connect(syncTimer_, &QTimer::timeout, this, &RecoveryKeeper::Sync);
    new EditFeed(
        mle, kLargestJournalled,
        [this](int position, int removed, const QString *inserted) { OnEdit(position, removed, inserted); },
        [this](bool modified) {
            if (!modified && !suspended_)
                Forget();
        },
        this);
}

RecoveryKeeper::~RecoveryKeeper()
{
    Forget();
}

void RecoveryKeeper::Forget()
{
    journal_.Remove();
    flushTimer_->stop();
    syncTimer_->stop();
    pauseTimer_->stop();
}

void RecoveryKeeper::Saved(kiv::RecordOrigin origin)
{
    Forget();
    origin_ = std::move(origin);
    textIsFile_ = true;
}

void RecoveryKeeper::Recovered(const kiv::RecordOrigin &format)
{
    Forget();
    origin_.encoding = format.encoding;
    origin_.lineEnd = format.lineEnd;
    origin_.byteOrderMark = format.byteOrderMark;
    textIsFile_ = false;
    StartRecord(true);
}

bool RecoveryKeeper::StartRecord(bool fullCopy)
{
    if (const std::string problem = kiv::PrepareRecoveryDirectory(); !problem.empty()) {
        if (!failed_)
            qWarning("No recovery record is kept: %s", problem.c_str());
        failed_ = true;
        return false;
    }
    const QString text = fullCopy ? mle_->AllText() : QString();
    const std::u16string_view view = View(text);
    if (const int err = journal_.Start(kiv::RecoveryDirectory(), origin_, fullCopy ? &view : nullptr);
        err != 0) {
        if (!failed_)
            qWarning("No recovery record is kept in %s: %s", kiv::RecoveryDirectory().c_str(),
                     std::strerror(err));
        failed_ = true;
        return false;
    }
    failed_ = false;
    syncTimer_->start();
    return true;
}

void RecoveryKeeper::OnEdit(int position, int removed, const QString *inserted)
{
    if (suspended_)
        return;
    if (!journal_.Active()) {
        // A full copy of a small text costs nothing and frees the record from the file; a big
        // file's first keys stay as quick as the rest, and the journal applies to its bytes.
        const bool fullCopy = !textIsFile_ || mle_->GetNumChars() <= kSmallText;
        if (!StartRecord(fullCopy) || fullCopy)
            return;
    }
    if (!inserted) {
        // Copying the whole text costs less than journalling this; a save within the sync
        // interval makes even that needless.
        journal_.MissEdit();
        if (!syncTimer_->isActive())
            syncTimer_->start();
        return;
    }
    journal_.Add(static_cast<uint32_t>(position), static_cast<uint32_t>(removed), View(*inserted));
    if (!flushTimer_->isActive())
        flushTimer_->start();
    if (!journal_.HasFullCopy())
        pauseTimer_->start();
}

void RecoveryKeeper::CopyInBackground()
{
    if (!journal_.Active() || journal_.Rewriting())
        return;
    // Taken now, while no edit can come between; written while the user types on.
    auto text = std::make_shared<const QString>(mle_->AllText());
    journal_.BeginRewrite(origin_, View(*text), text);
    syncTimer_->start();
}

void RecoveryKeeper::Flush()
{
    journal_.FinishRewrite(false);
    if (journal_.Flush() != 0) {
        // A failed write may have left part of an edit behind: a full copy starts the record anew.
        journal_.Rewrite(origin_, View(mle_->AllText()));
    } else if (journal_.JournalBytes() > kFullCopyAfterBytes) {
        CopyInBackground();
    }
    if (journal_.Active() && !syncTimer_->isActive())
        syncTimer_->start();
}

void RecoveryKeeper::Sync()
{
    journal_.Sync();
    // A full copy under way is put in place when done; until then the old record stays synced.
    if (!journal_.FinishRewrite(false))
        syncTimer_->start();
    else if (journal_.Behind())
        CopyInBackground();
}
