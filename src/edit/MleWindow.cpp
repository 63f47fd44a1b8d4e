#include "edit/MleWindow.h"

#include "chrome/StatusBar.h"
#include "edit/MailHighlighter.h"
#include "edit/TextLoader.h"
#include "ui/Accelerators.h"
#include "ui/ColorTable.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <new>
#include <vector>

namespace
{

// Shared by every edit control: whether a report is under way.
bool reporting = false;

// Guards a report made after a message from starting another report inside it.
class ReportAfter
{
  public:
    explicit ReportAfter(MleWindow *w) : w_(w), active_(!reporting) {}
    ~ReportAfter()
    {
        if (!active_)
            return;
        reporting = true;
        w_->ReportPosition();
        reporting = false;
    }

  private:
    MleWindow *w_;
    bool active_;
};

void ClearLoadingMessage(StatusBar *statusBar)
{
    if (statusBar && statusBar->MessageText().startsWith(QLatin1String("Loading ")))
        statusBar->ShowMessage(QString());
}

} // namespace

// Tab with any modifier belongs to the text. The desktop takes Ctrl+Tab for switching documents in
// a filter on the whole application, which sees the key before the control does; this filter is
// put in front of it whenever the control takes the focus, and hands the key to the control.
class TabKeyFilter final : public QObject
{
  public:
    explicit TabKeyFilter(MleWindow *mle) : QObject(mle), mle_(mle) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched != mle_ || e->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent *>(e)->key() != Qt::Key_Tab)
            return false;
        mle_->keyPressEvent(static_cast<QKeyEvent *>(e));
        return true;
    }

  private:
    MleWindow *mle_;
};

MleWindow::MleWindow(QWidget *parent) : QPlainTextEdit(parent), tabKeys_(new TabKeyFilter(this))
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(false);
    // Mouse clicks and commands move the cursor too; the status bar follows the focused control.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (hasFocus() && !reporting)
            ReportPosition();
    });
    new MailHighlighter(*this);
}

void MleWindow::focusInEvent(QFocusEvent *e)
{
    // The filter installed last is asked first.
    QCoreApplication::instance()->installEventFilter(tabKeys_);
    QPlainTextEdit::focusInEvent(e);
    ReportPosition();
}

int MleWindow::GetCursorPosition() const
{
    return textCursor().position();
}

void MleWindow::SetCursorPosition(int p)
{
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(p, 0, GetNumChars()));
    setTextCursor(c);
}

std::pair<int, int> MleWindow::GetSelection() const
{
    const QTextCursor c = textCursor();
    return {c.selectionStart(), c.selectionEnd()};
}

void MleWindow::SetSelection(int anchor, int cursor)
{
    const int end = GetNumChars();
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(anchor, 0, end));
    c.setPosition(std::clamp(cursor, 0, end), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

int MleWindow::LineFromChar(int p) const
{
    return document()->findBlock(std::clamp(p, 0, GetNumChars())).blockNumber();
}

int MleWindow::CharFromLine(int n) const
{
    const QTextBlock b = document()->findBlockByNumber(n);
    return b.isValid() ? b.position() : -1;
}

int MleWindow::GetLineLength(int p) const
{
    return document()->findBlock(std::clamp(p, 0, GetNumChars())).length();
}

int MleWindow::GetNumLines() const
{
    return document()->blockCount();
}

int MleWindow::GetNumChars() const
{
    return document()->characterCount() - 1;
}

void MleWindow::DeleteString(int first, int last)
{
    ReportAfter report(this);
    const int end = GetNumChars();
    first = std::clamp(first, 0, end);
    last = std::clamp(last + 1, first, end);
    QTextCursor c(document());
    c.setPosition(first);
    c.setPosition(last, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

int MleWindow::ReplaceText(int first, int last, const QString &text)
{
    ReportAfter report(this);
    FinishLoading();
    first = std::clamp(first, 0, GetNumChars());
    last = std::clamp(last, first, GetNumChars());
    QString old = HeldText(first, last);
    old.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    const QString held = Held(text);
    // The common start and end stay as they are; neither cut splits a surrogate pair.
    qsizetype head = 0;
    const qsizetype shorter = std::min(old.size(), held.size());
    while (head < shorter && old[head] == held[head])
        ++head;
    if (head > 0 && head < shorter && held[head - 1].isHighSurrogate())
        --head;
    qsizetype tail = 0;
    while (tail < shorter - head && old[old.size() - 1 - tail] == held[held.size() - 1 - tail])
        ++tail;
    if (tail > 0 && tail < shorter - head && held[held.size() - tail].isLowSurrogate())
        --tail;
    QTextCursor c(document());
    c.beginEditBlock();
    c.setPosition(first + static_cast<int>(head));
    c.setPosition(last - static_cast<int>(tail), QTextCursor::KeepAnchor);
    c.insertText(held.sliced(head, held.size() - head - tail));
    c.endEditBlock();
    return first + static_cast<int>(held.size());
}

void MleWindow::ClearSelection()
{
    ReportAfter report(this);
    textCursor().removeSelectedText();
}

void MleWindow::AddString(const QString &text)
{
    ReportAfter report(this);
    QTextCursor c = textCursor();
    c.insertText(Held(text));
    setTextCursor(c);
}

void MleWindow::Import(const QString &text, int &p, Format format)
{
    ReportAfter report(this);
    QString clean = text;
    if (format == Format::Lf)
        clean.remove(QLatin1Char('\r'));
    else
        clean.replace(QLatin1String("\r\n"), QLatin1String("\n")); // a lone CR stays a character
    QTextCursor c(document());
    c.setPosition(p < 0 ? GetNumChars() : std::clamp(p, 0, GetNumChars()));
    c.insertText(Held(std::move(clean)));
    p = c.position();
}

QString MleWindow::Export(int &p, int maxChars, Format format) const
{
    const_cast<MleWindow *>(this)->FinishLoading();
    const int end = std::min(GetNumChars(), p + maxChars);
    QString text = HeldText(std::clamp(p, 0, end), end);
    p = end;
    if (format == Format::Lf) {
        standIns_.ReleaseLines(reinterpret_cast<char16_t *>(text.data()), static_cast<size_t>(text.size()));
        return text;
    }
    // CR LF in one pass: QString::replace with a longer string moves the text again and again.
    const qsizetype lines = text.count(QChar::ParagraphSeparator);
    QString out(text.size() + lines, Qt::Uninitialized);
    QChar *to = out.data();
    for (const QChar ch : std::as_const(text)) {
        if (ch == QChar::ParagraphSeparator) {
            *to++ = QLatin1Char('\r');
            *to++ = QLatin1Char('\n');
        } else {
            *to++ = ch;
        }
    }
    return Released(std::move(out));
}

QString MleWindow::HeldText(int first, int last) const
{
    // selectedText walks the document piece by piece; the raw text is one copy, several times
    // faster, but always of all of it.
    if (last - first > GetNumChars() / 4)
        return document()->toRawText().sliced(first, last - first);
    QTextCursor c(document());
    c.setPosition(first);
    c.setPosition(last, QTextCursor::KeepAnchor);
    return c.selectedText();
}

QString MleWindow::AllText() const
{
    const_cast<MleWindow *>(this)->FinishLoading();
    // The raw text has U+2029 between blocks; the stand-ins keep real ones out of the control.
    QString text = document()->toRawText();
    standIns_.ReleaseLines(reinterpret_cast<char16_t *>(text.data()), static_cast<size_t>(text.size()));
    return text;
}

void MleWindow::LoadText(const QString &text)
{
    standIns_.ChooseFor(reinterpret_cast<const char16_t *>(text.constData()),
                        static_cast<size_t>(text.size()));
    auto at = std::make_shared<qsizetype>(0);
    Load({[text, at](qsizetype size) {
              // Whole lines, as a file's pieces come.
              qsizetype end = std::min(text.size(), *at + std::max<qsizetype>(size, 1));
              if (end < text.size()) {
                  const qsizetype lf = text.indexOf(QLatin1Char('\n'), end - 1);
                  end = lf < 0 ? text.size() : lf + 1;
              }
              const QString piece = text.sliced(*at, end - *at);
              *at = end;
              return piece;
          },
          [text, at] { return *at >= text.size(); },
          [text, at] { return text.isEmpty() ? 100 : static_cast<int>(*at * 100 / text.size()); }});
}

bool MleWindow::LoadFile(kiv::PieceDecoder decoder)
{
    auto source = std::make_shared<kiv::PieceDecoder>(std::move(decoder));
    source->ForEachWide([this](char16_t c) { standIns_.Note(c); });
    standIns_.Choose();
    return Load({[source](qsizetype size) {
              const std::u16string piece = source->Next(static_cast<size_t>(size));
              return QString(reinterpret_cast<const QChar *>(piece.data()),
                             static_cast<qsizetype>(piece.size()));
          },
          [source] { return source->AtEnd(); }, [source] { return source->Percent(); }});
}

bool MleWindow::Load(TextLoader::Source source)
{
    // No undo history while loading: far faster and smaller than setPlainText for big files.
    if (loader_) {
        delete loader_;
        loader_ = nullptr;
        SetReadOnly(readOnlyOnceLoaded_);
    }
    QTextDocument *doc = document();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    auto *loader = new TextLoader(
        std::move(source), [this](const QString &piece) { AppendLoaded(piece); }, this);
    // Many screenfuls, so that the window opens full; small files go in whole.
    constexpr qsizetype firstPiece = 64 * 1024;
    if (!loader->Next(firstPiece)) {
        const bool failed = loader->HasFailed();
        delete loader;
        doc->setUndoRedoEnabled(true);
        if (failed)
            doc->clear(); // the caller refuses the file
        SetCursorPosition(0);
        return !failed;
    }
    SetCursorPosition(0);
    readOnlyOnceLoaded_ = GetReadOnly();
    SetReadOnly(true);
    loader_ = loader;
    connect(loader_, &TextLoader::progress, this, [this](int percent) {
        if (statusBar_)
            statusBar_->ShowMessage(QStringLiteral("Loading %1%").arg(percent));
    });
    connect(loader_, &TextLoader::finished, this, &MleWindow::EndLoading);
    connect(loader_, &TextLoader::failed, this, &MleWindow::StopLoadingForLackOfMemory);
    // A document closed while loading takes its loader with it: its progress goes too.
    if (statusBar_)
        connect(loader_, &QObject::destroyed, statusBar_, [bar = statusBar_] { ClearLoadingMessage(bar); });
    loader_->Start();
    return true;
}

void MleWindow::AppendLoaded(QString piece)
{
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    // Every piece but the last ends with a line end, so the end is always at a line's start.
    c.beginEditBlock();
    c.insertText(Held(std::move(piece)));
    c.endEditBlock();
    document()->setModified(false); // nothing was changed: the file is coming in
}

void MleWindow::EndLoading()
{
    if (!loader_)
        return;
    loader_->deleteLater();
    loader_ = nullptr;
    document()->setUndoRedoEnabled(true);
    document()->setModified(false);
    SetReadOnly(readOnlyOnceLoaded_);
    ClearLoadingMessage(statusBar_);
}

void MleWindow::StopLoadingForLackOfMemory()
{
    // What came in is given back to the memory and the control stays read-only: no part of the
    // file may be saved as if it were all of it.
    loadFailed_ = true;
    loader_->deleteLater();
    loader_ = nullptr;
    document()->clear();
    document()->setUndoRedoEnabled(true);
    document()->setModified(false);
    SetReadOnly(true);
    ClearLoadingMessage(statusBar_);
    emit tooLarge();
}

void MleWindow::FinishLoading()
{
    if (loader_)
        loader_->Finish();
}

void MleWindow::CopySelection()
{
    copy();
}

void MleWindow::CutSelection()
{
    ReportAfter report(this);
    cut();
}

void MleWindow::PasteSelection()
{
    ReportAfter report(this);
    paste();
}

void MleWindow::Undo()
{
    ReportAfter report(this);
    undo();
}

bool MleWindow::GetUndoStatus() const
{
    return document()->isUndoAvailable();
}

void MleWindow::SetModified(bool modified)
{
    document()->setModified(modified);
}

bool MleWindow::GetModified() const
{
    return document()->isModified();
}

void MleWindow::SetReadOnly(bool readOnly)
{
    if (loader_) {
        readOnlyOnceLoaded_ = readOnly; // the text stays read-only until it is all in
        readOnly = true;
    }
    setReadOnly(readOnly);
    // A read-only text still shows where the cursor is and lets the keys move it.
    setTextInteractionFlags(readOnly ? Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse
                                     : Qt::TextEditorInteraction);
}

bool MleWindow::GetReadOnly() const
{
    return isReadOnly();
}

void MleWindow::SetWrap(bool on)
{
    setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void MleWindow::SetTabStop(int pixels)
{
    setTabStopDistance(pixels);
}

void MleWindow::SetFont(const QFont &font)
{
    ReportAfter report(this);
    setFont(font);
}

void MleWindow::SetForeground(int colorIndex)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, QColor::fromRgb(kiv::ColorIndexToRgb(colorIndex)));
    setPalette(p);
}

void MleWindow::SetBackground(int colorIndex)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor::fromRgb(kiv::ColorIndexToRgb(colorIndex)));
    setPalette(p);
}

void MleWindow::SetFirstChar(int p)
{
    const QTextBlock b = document()->findBlock(std::clamp(p, 0, GetNumChars()));
    verticalScrollBar()->setValue(b.isValid() ? b.firstLineNumber() : 0);
    horizontalScrollBar()->setValue(0);
}

void MleWindow::DisableUpdate()
{
    if (updateSuspended_++ == 0)
        viewport()->setUpdatesEnabled(false);
}

void MleWindow::EnableUpdate()
{
    if (updateSuspended_ > 0 && --updateSuspended_ == 0)
        viewport()->setUpdatesEnabled(true);
}

int MleWindow::Search(const SearchRequest &request)
{
    ReportAfter report(this);
    FinishLoading();
    if (request.find.isEmpty())
        return 0;
    const QString find = Held(request.find);
    const QString replace = Held(request.replace);
    QTextDocument::FindFlags flags;
    if (request.flags & CaseSensitive)
        flags |= QTextDocument::FindCaseSensitively;
    const int stop = request.stop < 0 ? GetNumChars() : std::min(request.stop, GetNumChars());
    QTextCursor from(document());
    from.setPosition(std::clamp(request.start < 0 ? GetCursorPosition() : request.start, 0, GetNumChars()));

    if (!(request.flags & ReplaceAll)) {
        const QTextCursor found = document()->find(find, from, flags);
        if (found.isNull() || found.selectionEnd() > stop)
            return 0;
        if (request.flags & SelectMatch)
            SetSelection(found.selectionStart(), found.selectionEnd());
        return found.selectionEnd() - found.selectionStart();
    }

    // All matches are found in one pass over the raw text (blocks apart by U+2029, which a held
    // search string never holds, so no match spans a line end) and replaced from the last to the
    // first, which keeps the earlier positions valid, in one edit that Undo takes back whole.
    const int start = from.position();
    const QString text = document()->toRawText();
    const Qt::CaseSensitivity cs = (request.flags & CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    std::vector<int> matches;
    for (qsizetype at = text.indexOf(find, start, cs); at >= 0 && at + find.size() <= stop;
         at = text.indexOf(find, at + find.size(), cs))
        matches.push_back(static_cast<int>(at));
    if (matches.empty())
        return 0;
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (auto m = matches.rbegin(); m != matches.rend(); ++m) {
        edit.setPosition(*m);
        edit.setPosition(*m + static_cast<int>(find.size()), QTextCursor::KeepAnchor);
        edit.insertText(replace);
    }
    edit.endEditBlock();
    return static_cast<int>(find.size());
}

QString MleWindow::SelectedText(Format format) const
{
    const auto [first, last] = GetSelection();
    if (first == last)
        return {};
    int p = first;
    return Export(p, last - first, format);
}

bool MleWindow::LineText(QString &text, int n) const
{
    const QTextBlock b = document()->findBlockByNumber(n);
    if (!b.isValid())
        return false;
    text = Released(b.text());
    return true;
}

void MleWindow::DeleteCurrentLine()
{
    const int first = CharFromLine(LineFromChar(GetCursorPosition()));
    DeleteString(first, first + GetLineLength(first) - 1);
}

bool MleWindow::IsEmptyLine(int n) const
{
    return GetLineLength(CharFromLine(n)) <= 1;
}

bool MleWindow::SelectParagraph()
{
    int n = LineFromChar(GetCursorPosition());
    while (n > 0 && !IsEmptyLine(n))
        --n;
    if (IsEmptyLine(n))
        ++n;
    const int lines = GetNumLines();
    if (n >= lines)
        return false; // an empty last line has no paragraph below it
    const int start = CharFromLine(n);
    int m = n + 1;
    while (m < lines && !IsEmptyLine(m))
        ++m;
    const int lastFirst = CharFromLine(m - 1);
    const int end = lastFirst + GetLineLength(lastFirst) - 1;
    if (end - start < 2)
        return false;
    SetSelection(start, end);
    return true;
}

void MleWindow::ReportPosition()
{
    const int p = GetCursorPosition();
    const int line = LineFromChar(p);
    const int column = p - CharFromLine(line);
    if (statusBar_)
        statusBar_->ShowPosition(line, column);
}

void MleWindow::InsertTabSpaces()
{
    const int p = GetCursorPosition();
    const int column = p - CharFromLine(LineFromChar(p));
    int at = p;
    Import(QString(4 - column % 4, QLatin1Char(' ')), at, Format::Lf);
    SetCursorPosition(at);
}

QString MleWindow::Held(QString text)
{
    standIns_.Hold(reinterpret_cast<char16_t *>(text.data()), static_cast<size_t>(text.size()));
    return text;
}

QString MleWindow::Released(QString text) const
{
    standIns_.Release(reinterpret_cast<char16_t *>(text.data()), static_cast<size_t>(text.size()));
    return text;
}

QMimeData *MleWindow::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(SelectedText(Format::Lf));
    return data;
}

void MleWindow::insertFromMimeData(const QMimeData *source)
{
    if (GetReadOnly() || !source || !source->hasText())
        return;
    try {
        QString text = source->text();
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QTextCursor c = textCursor();
        c.insertText(Held(std::move(text)));
        setTextCursor(c);
    } catch (const std::bad_alloc &) {
        emit tooLarge();
        return;
    }
    ensureCursorVisible();
}

bool MleWindow::event(QEvent *e)
{
    // The main window's accelerators win over the control's own keys (Ctrl+C closes, Ctrl+V views).
    if (e->type() == QEvent::ShortcutOverride && Accelerators::IsAccelerator(static_cast<QKeyEvent *>(e))) {
        e->ignore();
        return true;
    }
    // Tab belongs to the text, not to focus changes.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Tab) {
        keyPressEvent(static_cast<QKeyEvent *>(e));
        return true;
    }
    return QPlainTextEdit::event(e);
}

void MleWindow::keyPressEvent(QKeyEvent *e)
{
    ReportAfter report(this);
    if (e->key() == Qt::Key_Tab) {
        if (!GetReadOnly())
            InsertTabSpaces();
        e->accept();
        return;
    }
    const bool control = e->modifiers() & Qt::ControlModifier;
    if (control && (e->key() == Qt::Key_X || e->key() == Qt::Key_Y)) {
        // Ctrl+X and Ctrl+Y delete the cursor's line; here they are neither cut nor redo.
        if (!GetReadOnly()) {
            DisableUpdate();
            DeleteCurrentLine();
            EnableUpdate();
        }
        e->accept();
        return;
    }
    // Alt and Meta with a key ask for a command, never for text: a key that no menu and no
    // accelerator takes types nothing. AltGr characters come without Alt and still type.
    if ((e->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) && !e->text().isEmpty() &&
        e->text().front().isPrint()) {
        e->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void MleWindow::keyReleaseEvent(QKeyEvent *e)
{
    ReportAfter report(this);
    QPlainTextEdit::keyReleaseEvent(e);
}
