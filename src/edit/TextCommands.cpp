#include "edit/TextCommands.h"

#include "edit/DateTimeFormat.h"
#include "edit/FormatForm.h"
#include "edit/LocaleSeparators.h"
#include "edit/MleWindow.h"
#include "edit/QuotePrefix.h"
#include "edit/QuoteReflow.h"
#include "edit/QuotedPaste.h"
#include "edit/SearchDlg.h"
#include "edit/SymbolForm.h"
#include "edit/TextTransform.h"
#include "platform/QtText.h"
#include "ui/Prompter.h"
#include "ui/Workspace.h"
#include "ui/wIni.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <ctime>

namespace
{

// Fields longer than this are looked at only up to here.
constexpr qsizetype FieldLengthLooked = 80;

// first..last replaced by `text` (CRs dropped, so "\r\n" and "\n" both end a line) in one undo
// step, and the new text selected from its start to its end.
void ReplaceRange(MleWindow &mle, int first, int last, QString text)
{
    text.remove(QLatin1Char('\r'));
    mle.DisableUpdate();
    const int end = mle.ReplaceText(first, last, text);
    mle.SetSelection(first, end);
    mle.EnableUpdate();
    mle.ReportPosition();
}

void ReplaceSelection(MleWindow &mle, const QString &text)
{
    const auto [first, last] = mle.GetSelection();
    ReplaceRange(mle, first, last, text);
}

// The selection of a text that may be changed, read with CR LF line ends; empty when there is
// nothing to work on.
std::u16string ChangeableSelection(const MleWindow &mle)
{
    if (mle.GetReadOnly())
        return {};
    return mle.SelectedText(MleWindow::Format::CrLf).toStdU16String();
}

// Insertions of the Insert menu and of the copy commands go in at the cursor, read-only texts
// excepted.
void InsertAtCursor(MleWindow &mle, const QString &text)
{
    if (text.isEmpty() || mle.GetReadOnly())
        return;
    int at = mle.GetCursorPosition();
    mle.Import(text, at, MleWindow::Format::CrLf);
}

// Selects the first match from `start` on, with its cursor at the match's start: the search
// requests that start at the cursor (Replace, Replace All) then include the match just found, and
// Find Next, which starts one past the cursor, passes over it even when the next occurrence
// follows at once. Answers the match's length, 0 when there is none.
int SelectMatch(MleWindow &mle, const QString &find, int start, bool caseSensitive)
{
    MleWindow::SearchRequest request;
    request.find = find;
    request.start = start;
    request.flags = MleWindow::SelectMatch | (caseSensitive ? MleWindow::CaseSensitive : 0);
    const int length = mle.Search(request);
    if (length) {
        const auto [first, last] = mle.GetSelection();
        mle.SetSelection(last, first);
    }
    return length;
}

} // namespace

TextCommands::TextCommands(Workspace &workspace) : QObject(&workspace.Window()), workspace_(workspace) {}

bool TextCommands::TransformSelection(MleWindow &mle, int operation, int width, int indent)
{
    std::u16string text = ChangeableSelection(mle);
    if (text.empty() || !kiv::TransformText(text, operation, width, indent))
        return false;
    ReplaceSelection(mle, ToQString(text));
    return true;
}

bool TextCommands::AddQuoting(MleWindow &mle, const QString &prefix)
{
    const std::u16string text = ChangeableSelection(mle);
    if (text.empty() || prefix.isEmpty())
        return false;
    ReplaceSelection(mle, ToQString(kiv::AddQuoting(text, prefix.toStdU16String())));
    return true;
}

bool TextCommands::RemoveQuoting(MleWindow &mle)
{
    const std::u16string text = ChangeableSelection(mle);
    if (text.empty())
        return false;
    const std::u16string unquoted = kiv::RemoveQuoting(text);
    if (unquoted == text)
        return false; // no line was quoted: no undo step for nothing
    ReplaceSelection(mle, ToQString(unquoted));
    return true;
}

bool TextCommands::RewrapQuoted(MleWindow &mle, int width)
{
    const std::u16string text = ChangeableSelection(mle);
    if (text.empty())
        return false;
    const std::u16string rewrapped = kiv::ReflowQuoted(text, width);
    if (rewrapped == text)
        return false; // already in shape: no undo step for nothing
    ReplaceSelection(mle, ToQString(rewrapped));
    return true;
}

bool TextCommands::PasteQuoted(MleWindow &mle, const QString &prefix, int width)
{
    if (mle.GetReadOnly() || QGuiApplication::clipboard()->text().isEmpty())
        return false;
    mle.DisableUpdate();
    // The paste and its quoting are one step for Undo.
    mle.BeginUndoStep();
    // The paste replaces the selection, so the pasted text begins at the selection's smaller end.
    const int start = mle.GetSelection().first;
    const bool atLineStart = start == mle.CharFromLine(mle.LineFromChar(start));
    mle.PasteSelection();
    const int end = mle.GetCursorPosition();
    const bool pasted = end > start;
    if (pasted) {
        mle.SetSelection(start, end);
        const std::u16string text = mle.SelectedText(MleWindow::Format::CrLf).toStdU16String();
        std::u16string quoted = kiv::QuotedPasteText(text, prefix.toStdU16String(), width);
        // A block pasted at a line start stands on lines of its own: the text after it starts anew.
        if (atLineStart && !quoted.ends_with(u"\r\n"))
            quoted.append(u"\r\n");
        ReplaceRange(mle, start, end, ToQString(quoted));
    }
    mle.EndUndoStep();
    mle.EnableUpdate();
    return pasted;
}

void TextCommands::TransformSelection(int operation)
{
    // The Format menu's commands work at the fixed width and indent; the form has its own.
    constexpr int menuWidth = 76;
    constexpr int menuIndent = 4;
    if (MleWindow *mle = workspace_.TopEdit())
        TransformSelection(*mle, operation, menuWidth, menuIndent);
}

void TextCommands::PasteQuoted()
{
    if (MleWindow *mle = workspace_.TopEdit())
        PasteQuoted(*mle, FormatForm::StoredQuoteString(workspace_.Settings()), kiv::DefaultQuoteWidth);
}

void TextCommands::CopyFromPrevious(bool move)
{
    MleWindow *to = workspace_.TopEdit();
    MleWindow *previous = workspace_.PreviousEdit();
    if (!to || !previous || previous == to || to->GetReadOnly())
        return;
    MleWindow &from = *previous;
    const QString text = from.SelectedText(MleWindow::Format::CrLf);
    // A read-only text is never changed: moving out of it copies.
    if (move && !from.GetReadOnly())
        from.ClearSelection();
    InsertAtCursor(*to, text);
}

void TextCommands::Paragraph()
{
    MleWindow *mle = workspace_.TopEdit();
    if (!mle)
        return;
    FormatForm form(*mle, wrapAt_, indent_, workspace_.Settings(), &workspace_.Window());
    form.exec();
    if (form.WrapAt() != wrapAt_) {
        wrapAt_ = form.WrapAt();
        workspace_.Settings().Set(kiv::Settings::WRAPAT, form.WrapAt());
    }
    if (form.Indent() != indent_) {
        indent_ = form.Indent();
        workspace_.Settings().Set(kiv::Settings::INDENT, form.Indent());
    }
}

void TextCommands::Find()
{
    QPointer<MleWindow> target(
        workspace_.TopEdit()); // a remote command may close it while the dialog is open
    if (!target)
        return;
    SearchDlg dialog(searchText_, replaceText_, caseSensitive_, &workspace_.Window());
    dialog.exec();
    dialog.Store(searchText_, replaceText_, caseSensitive_);
    if (!target)
        return;

    MleWindow &mle = *target;
    const QString &find = searchText_;
    const bool caseSensitive = caseSensitive_;
    MleWindow::SearchRequest request{find, replaceText_, -1, -1,
                                     caseSensitive ? MleWindow::CaseSensitive : 0};
    switch (dialog.Chosen()) {
    case SearchDlg::Action::Cancel:
        return;
    case SearchDlg::Action::Search:
        if (!SelectMatch(mle, find, 0, caseSensitive))
            NotFound();
        return;
    case SearchDlg::Action::Replace: {
        // The search only decides whether the message follows; the selection is what is replaced.
        mle.DisableUpdate();
        const int found = mle.Search(request);
        if (!mle.GetReadOnly())
            mle.AddString(request.replace);
        mle.EnableUpdate();
        if (!found)
            NotFound();
        return;
    }
    case SearchDlg::Action::ReplaceAll:
        if (mle.GetReadOnly())
            return;
        request.flags |= MleWindow::ReplaceAll;
        mle.DisableUpdate();
        mle.Search(request);
        mle.EnableUpdate();
        return;
    }
}

int TextCommands::FindNext()
{
    MleWindow *top = workspace_.TopEdit();
    if (!top || searchText_.isEmpty())
        return 0;
    MleWindow &mle = *top;
    const int length = SelectMatch(mle, searchText_, mle.GetCursorPosition() + 1, caseSensitive_);
    if (!length)
        NotFound();
    return length;
}

void TextCommands::NotFound()
{
    Prompter::Current().Ask(&workspace_.Window(), QStringLiteral("Search"),
                            QStringLiteral("Search string not found"), Prompter::Buttons::Ok,
                            Prompter::Icon::Information);
}

void TextCommands::InsertSymbol()
{
    QPointer<MleWindow> target(workspace_.TopEdit());
    if (!target)
        return;
    SymbolForm form(&workspace_.Window());
    if (form.exec() != QDialog::Accepted || !target)
        return;
    InsertAtCursor(*target, form.ChosenText());
}

void TextCommands::InsertField(const QStringList &fields, int index)
{
    MleWindow *mle = workspace_.TopEdit();
    if (!mle || index < 0 || index >= fields.size())
        return;
    QString field = fields.at(index).left(FieldLengthLooked);
    if (field.size() == FieldLengthLooked && field.back().isHighSurrogate())
        field.chop(1); // never half a character
    const qsizetype equals = field.indexOf(QLatin1Char('='));
    if (equals < 0)
        return;
    InsertAtCursor(*mle, field.mid(equals + 1));
}

void TextCommands::InsertDateTime(int format)
{
    MleWindow *mle = workspace_.TopEdit();
    if (!mle)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    const std::u16string text = kiv::FormatDateTime(format, when, LocaleDateSeparator().toStdU16String(),
                                                    LocaleTimeSeparator().toStdU16String());
    InsertAtCursor(*mle, ToQString(text));
}
