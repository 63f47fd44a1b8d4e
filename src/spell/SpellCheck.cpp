#include "spell/SpellCheck.h"

#include "chrome/StatusBar.h"
#include "document/Document.h"
#include "edit/MailHighlighter.h"
#include "edit/MleWindow.h"
#include "edit/QuotePrefix.h"
#include "platform/DataFiles.h"
#include "platform/QtText.h"
#include "spell/Dictionary.h"
#include "spell/PickWordForm.h"
#include "spell/SharedDictionary.h"
#include "spell/SpellText.h"
#include "ui/Prompter.h"
#include "ui/Workspace.h"

#include <QPointer>

namespace
{

// The lines of an edit control. Every correction joins the undo step of the first, so one Undo
// takes the whole pass back. The control may be closed while a form is up (a remote command);
// its lines then read as none and nothing is written.
class MleSpellText final : public kiv::SpellText
{
  public:
    explicit MleSpellText(MleWindow &mle) : mle_(&mle) {}

    int LineCount() const override { return mle_ ? mle_->GetNumLines() : 0; }

    std::u16string Line(int n) const override
    {
        QString line;
        if (!mle_ || !mle_->LineText(line, n))
            return {};
        return line.toStdU16String();
    }

    void ReplaceInLine(int n, int from, int to, std::u16string_view text) override
    {
        if (!mle_ || mle_->GetReadOnly())
            return;
        const int start = mle_->CharFromLine(n);
        if (start < 0)
            return;
        mle_->ReplaceText(start + from, start + to, ToQString(text),
                          edited_ ? MleWindow::Step::JoinPrevious : MleWindow::Step::New);
        edited_ = true;
    }

  private:
    QPointer<MleWindow> mle_;
    bool edited_ = false;
};

kiv::LineColumn LineColumnOf(const MleWindow &mle, int position)
{
    const int line = mle.LineFromChar(position);
    return {line, position - mle.CharFromLine(line)};
}

} // namespace

bool SpellCheck::CheckSpelling(Workspace &workspace, int command)
{
    Document *doc = workspace.TopDocument();
    if (!doc)
        return false;
    QPointer<MleWindow> mle = doc->Mle();
    mle->setFocus();

    // Positions, not a cursor: a cursor would move with the corrections.
    const int savedAnchor = mle->GetAnchor();
    const int savedPosition = mle->GetCursorPosition();
    const auto [first, last] = mle->GetSelection();
    const kiv::SpellRange range =
        kiv::RangeFor(static_cast<kiv::SpellMode>(command), LineColumnOf(*mle, mle->GetCursorPosition()),
                      LineColumnOf(*mle, first), LineColumnOf(*mle, last), mle->GetNumLines());

    kiv::Dictionary dictionary;
    if (dictionary.Open(kiv::ProgramDirectory()) != 0) {
        Prompter::Current().Alarm();
        return false;
    }

    StatusBar *status = workspace.StatusBarWidget();
    kiv::SpellCheckPass::Hooks hooks;
    hooks.showWord = [status](std::u16string_view word) {
        status->ShowMessage(QString::fromStdU16String(std::u16string(word)));
    };
    hooks.pick = [&workspace, mle](std::u16string_view word, kiv::WordPlace place,
                                   const kiv::SuggestionTable &suggestions) {
        if (!mle)
            return kiv::PickAnswer{};
        // The word stands selected behind the form.
        const int at = mle->CharFromLine(place.line) + place.column;
        mle->SetSelection(at, at + place.length);
        return PickWordForm::Ask(&workspace.Window(), QString::fromStdU16String(std::u16string(word)),
                                 suggestions);
    };
    hooks.addFailed = [&workspace, &dictionary](const std::string &word) {
        Prompter::FileError(
            &workspace.Window(),
            QStringLiteral("%1 could not be added to the user dictionary %2")
                .arg(QString::fromStdString(word), QString::fromStdString(dictionary.UserPath())));
    };

    kiv::SpellCheckPass pass(dictionary, kiv::QuotePrefixLength, std::move(hooks));
    MleSpellText text(*mle);
    const bool writable = !mle->GetReadOnly();
    pass.Run(text, range, writable);

    status->ShowMessage(ToQString(kiv::SpellCheckDoneMessage(writable ? pass.ChangedWords() : 0)));
    dictionary.Close();
    // A word added to the user dictionary loses its mark in every document.
    if (kiv::SharedDictionary::Instance().Refresh())
        MailHighlighter::RefreshAll();
    if (mle) {
        // The cursor and selection as they were, not moved by the corrections.
        mle->SetSelection(savedAnchor, savedPosition);
        mle->setFocus();
    }
    return true;
}
