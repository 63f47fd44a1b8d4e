#include "edit/TextCommands.h"

#include "app/Editor.h"
#include "app/Prompter.h"
#include "document/Document.h"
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

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTextCursor>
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

TextCommands::TextCommands(Editor &editor) : QObject(&editor), editor_(editor) {}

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
    QTextCursor step(mle.document());
    step.beginEditBlock();
    // The paste replaces the selection, so the pasted text begins at the selection's smaller end.
    const int start = mle.GetSelection().first;
    mle.PasteSelection();
    const int end = mle.GetCursorPosition();
    const bool pasted = end > start;
    if (pasted) {
        mle.SetSelection(start, end);
        const std::u16string text = mle.SelectedText(MleWindow::Format::CrLf).toStdU16String();
        ReplaceRange(mle, start, end,
                     ToQString(kiv::QuotedPasteText(text, prefix.toStdU16String(), width)));
    }
    step.endEditBlock();
    mle.EnableUpdate();
    return pasted;
}

void TextCommands::TransformSelection(int operation)
{
    // The Format menu's commands work at the fixed width and indent; the form has its own.
    constexpr int menuWidth = 76;
    constexpr int menuIndent = 4;
    if (Document *doc = editor_.TopDocument())
        TransformSelection(*doc->Mle(), operation, menuWidth, menuIndent);
}

void TextCommands::PasteQuoted()
{
    if (Document *doc = editor_.TopDocument())
        PasteQuoted(*doc->Mle(), ToQString(kiv::DefaultQuotePrefix),
                    kiv::DefaultQuoteWidth);
}

void TextCommands::CopyFromPrevious(bool move)
{
    Document *doc = editor_.TopDocument();
    Document *previous = editor_.PreviousDocument();
    if (!doc || !previous || previous == doc || doc->Mle()->GetReadOnly())
        return;
    MleWindow &from = *previous->Mle();
    const QString text = from.SelectedText(MleWindow::Format::CrLf);
    // A read-only text is never changed: moving out of it copies.
    if (move && !from.GetReadOnly())
        from.ClearSelection();
    InsertAtCursor(*doc->Mle(), text);
}

void TextCommands::Paragraph()
{
    Document *doc = editor_.TopDocument();
    if (!doc)
        return;
    FormatForm form(*doc->Mle(), editor_.WrapAt(), editor_.Indent(), editor_.Settings(), &editor_);
    form.exec();
    if (form.WrapAt() != editor_.WrapAt()) {
        editor_.SetWrapAt(form.WrapAt());
        editor_.Settings().Set(kiv::Settings::WRAPAT, form.WrapAt());
    }
    if (form.Indent() != editor_.Indent()) {
        editor_.SetIndent(form.Indent());
        editor_.Settings().Set(kiv::Settings::INDENT, form.Indent());
    }
}

void TextCommands::Find()
{
    Document *doc = editor_.TopDocument();
    if (!doc)
        return;
    QPointer<Document> target(doc); // a remote command may close it while the dialog is open
    SearchDlg dialog(editor_.SearchText(), editor_.ReplaceText(), editor_.CaseSensitive(), &editor_);
    dialog.exec();
    dialog.Store(editor_.SearchText(), editor_.ReplaceText(), editor_.CaseSensitive());
    if (!target)
        return;

    MleWindow &mle = *target->Mle();
    const QString &find = editor_.SearchText();
    const bool caseSensitive = editor_.CaseSensitive();
    MleWindow::SearchRequest request{find, editor_.ReplaceText(), -1, -1,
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
    Document *doc = editor_.TopDocument();
    if (!doc || editor_.SearchText().isEmpty())
        return 0;
    MleWindow &mle = *doc->Mle();
    const int length =
        SelectMatch(mle, editor_.SearchText(), mle.GetCursorPosition() + 1, editor_.CaseSensitive());
    if (!length)
        NotFound();
    return length;
}

void TextCommands::NotFound()
{
    Prompter::Current().Ask(&editor_, QStringLiteral("Search"), QStringLiteral("Search string not found"),
                            Prompter::Buttons::Ok, Prompter::Icon::Information);
}

void TextCommands::InsertSymbol()
{
    Document *doc = editor_.TopDocument();
    if (!doc)
        return;
    QPointer<Document> target(doc);
    SymbolForm form(&editor_);
    if (form.exec() != QDialog::Accepted || !target)
        return;
    InsertAtCursor(*target->Mle(), form.ChosenText());
}

void TextCommands::InsertField(int index)
{
    Document *doc = editor_.TopDocument();
    if (!doc || index < 0 || index >= doc->Fields().size())
        return;
    QString field = doc->Fields().at(index).left(FieldLengthLooked);
    if (field.size() == FieldLengthLooked && field.back().isHighSurrogate())
        field.chop(1); // never half a character
    const qsizetype equals = field.indexOf(QLatin1Char('='));
    if (equals < 0)
        return;
    InsertAtCursor(*doc->Mle(), field.mid(equals + 1));
}

void TextCommands::InsertDateTime(int format)
{
    Document *doc = editor_.TopDocument();
    if (!doc)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    const std::u16string text = kiv::FormatDateTime(format, when, LocaleDateSeparator().toStdU16String(),
                                                    LocaleTimeSeparator().toStdU16String());
    InsertAtCursor(*doc->Mle(), ToQString(text));
}
