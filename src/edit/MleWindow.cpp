#include "edit/MleWindow.h"

#include "edit/MleWindowAccessible.h"
#include "platform/HugeBlock.h"

#include "chrome/StatusBar.h"
#include "edit/MailHighlighter.h"
#include "ui/Accelerators.h"
#include "ui/ColorTable.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStyleHints>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <new>

namespace
{

// Shared by every edit control: whether a report is under way.
bool reporting = false;

void ClearLoadingMessage(StatusBar *statusBar)
{
    if (statusBar && statusBar->MessageText().startsWith(QLatin1String("Loading ")))
        statusBar->ShowMessage(QString());
}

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

std::u16string_view View(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.constData()), static_cast<size_t>(text.size())};
}

QString ToQString(const std::u16string &text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isMark();
}

} // namespace

// Tab with any modifier belongs to the text. The desktop takes Ctrl+Tab for switching documents in
// a filter on the whole application, which sees the key before the control does; this filter is
// put in front of it whenever the control takes the focus, and hands the key to the control.
class TabKeyFilter final : public QObject
{
  public:
    explicit TabKeyFilter(MleWindow *view) : QObject(view), view_(view) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if ((watched != view_ && watched != view_->viewport()) || e->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent *>(e)->key() != Qt::Key_Tab)
            return false;
        view_->keyPressEvent(static_cast<QKeyEvent *>(e));
        return true;
    }

  private:
    MleWindow *view_;
};

MleWindow::MleWindow(QWidget *parent)
    : QAbstractScrollArea(parent), layouts_(store_.Buffer()), tabKeys_(new TabKeyFilter(this))
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAcceptDrops(true);
    viewport()->setAutoFillBackground(false);
    layouts_.SetStandIns(&standIns_);
    layouts_.SetFont(font());
    layouts_.SetTabStop(80);
    static const bool accessible = [] {
        QAccessible::installFactory(&MleWindowAccessible::Factory);
        return true;
    }();
    Q_UNUSED(accessible);
    store_.Buffer().AddListener([this](const kiv::TextChange &change) {
        Changed(change);
        if (!IsLoading())
            TellModified();
        if (QAccessible::isActive()) {
            // Only what came in is told; a reader asks again for the rest.
            int p = static_cast<int>(change.position);
            QAccessibleTextUpdateEvent event(this, p, QString(),
                                             Export(p, static_cast<int>(change.inserted), Format::Lf));
            QAccessible::updateAccessibility(&event);
        }
    });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &MleWindow::ScrollBarAction);
    UpdateWidth();
    SyncScrollBar();
    mail_ = new MailHighlighter(*this);
}

MleWindow::~MleWindow()
{
    QCoreApplication::instance()->removeEventFilter(tabKeys_);
    // It listens to the text, which goes before the control's children do.
    delete mail_;
}

int MleWindow::AddChangeListener(kiv::TextBuffer::Listener listener)
{
    // Heard before the control lays the changed lines out again: a provider of line formats must
    // know of the change before the layouts ask it for the lines' formats.
    return store_.Buffer().AddListener(std::move(listener), true);
}

void MleWindow::RemoveChangeListener(int id)
{
    store_.Buffer().RemoveListener(id);
}

void MleWindow::TellModified()
{
    if (store_.GetModified() == toldModified_)
        return;
    toldModified_ = store_.GetModified();
    emit modificationChanged(toldModified_);
}

void MleWindow::SetModified(bool modified)
{
    store_.SetModified(modified);
    TellModified();
}

// --- The contract ----------------------------------------------------------------------------

void MleWindow::SetCursorPosition(int p)
{
    SetSelection(p, p);
}

void MleWindow::SetSelection(int anchor, int cursor)
{
    store_.SetSelection(anchor, cursor);
    goalX_ = -1;
    SelectionChanged();
    // What a command selects is brought into view.
    EnsureCursorVisible();
}

void MleWindow::DeleteString(int first, int last)
{
    ReportAfter report(this);
    store_.DeleteString(first, last);
}

int MleWindow::ReplaceText(int first, int last, const QString &text, Step step)
{
    ReportAfter report(this);
    FinishLoading();
    if (step == Step::New)
        return store_.ReplaceText(first, last, View(text));
    store_.ContinueStep();
    const int end = store_.ReplaceText(first, last, View(text));
    store_.EndStep();
    return end;
}

void MleWindow::MakeRoom(qsizetype more)
{
    // Throws std::bad_alloc before anything changes, so a text that does not fit leaves the text
    // and its history whole.
    store_.Reserve(store_.Buffer().Length() + static_cast<size_t>(more));
}

void MleWindow::ClearSelection()
{
    ReportAfter report(this);
    store_.ClearSelection();
}

void MleWindow::AddString(const QString &text)
{
    ReportAfter report(this);
    MakeRoom(text.size());
    store_.AddString(View(text));
    EnsureCursorVisible();
}

void MleWindow::Import(const QString &text, int &p, Format format)
{
    ReportAfter report(this);
    MakeRoom(text.size());
    store_.Import(View(text), p, static_cast<kiv::TextStore::Format>(format));
}

std::u16string_view MleWindow::TextRun(int p, int maxChars) const
{
    const_cast<MleWindow *>(this)->FinishLoading();
    const size_t from = static_cast<size_t>(std::max(p, 0));
    return store_.Buffer().Run(from, from + static_cast<size_t>(std::max(maxChars, 0)));
}

QString MleWindow::Export(int &p, int maxChars, Format format) const
{
    const_cast<MleWindow *>(this)->FinishLoading();
    // Straight from the buffer into the string handed out, line by line: a save of a big text makes
    // no copy on the way.
    const kiv::TextBuffer &b = store_.Buffer();
    const size_t end = std::min(b.Length(), static_cast<size_t>(std::max(p, 0)) + std::max(maxChars, 0));
    const size_t from = std::min(static_cast<size_t>(std::clamp(p, 0, GetNumChars())), end);
    p = static_cast<int>(end);
    if (format == Format::Lf) {
        QString out(static_cast<qsizetype>(end - from), Qt::Uninitialized);
        kiv::AdviseHugePages(out.data(), static_cast<size_t>(out.size()) * sizeof(QChar));
        b.CopyTo(from, end, reinterpret_cast<char16_t *>(out.data()));
        return out;
    }
    size_t line = b.LineOfPosition(from);
    const size_t lineEnds = b.LineOfPosition(end) - line;
    QString out(static_cast<qsizetype>(end - from + lineEnds), Qt::Uninitialized);
    kiv::AdviseHugePages(out.data(), static_cast<size_t>(out.size()) * sizeof(QChar));
    auto *to = reinterpret_cast<char16_t *>(out.data());
    for (size_t at = from; at < end; ++line) {
        const size_t stop = std::min(b.LineEnd(line), end);
        b.CopyTo(at, stop, to);
        to += stop - at;
        at = stop;
        if (at < end) {
            *to++ = u'\r';
            *to++ = u'\n';
            ++at;
        }
    }
    return out;
}

QString MleWindow::AllText() const
{
    // Straight from the buffer, as Export does: a save of a big text copies it once.
    const_cast<MleWindow *>(this)->FinishLoading();
    int p = 0;
    return Export(p, GetNumChars(), Format::Lf);
}

QString MleWindow::SelectedText(Format format) const
{
    return ToQString(store_.SelectedText(static_cast<kiv::TextStore::Format>(format)));
}

bool MleWindow::LineText(QString &text, int n) const
{
    std::u16string line;
    if (!store_.LineText(line, n))
        return false;
    text = ToQString(line);
    return true;
}

QString MleWindow::ShownText(int n) const
{
    QString text;
    if (!LineText(text, n))
        return {};
    standIns_.Hold(reinterpret_cast<char16_t *>(text.data()), static_cast<size_t>(text.size()));
    return text;
}

void MleWindow::DeleteCurrentLine()
{
    store_.DeleteCurrentLine();
}

bool MleWindow::SelectParagraph()
{
    const bool selected = store_.SelectParagraph();
    SelectionChanged();
    return selected;
}

void MleWindow::ReportPosition()
{
    const int p = GetCursorPosition();
    const int line = LineFromChar(p);
    const int column = p - CharFromLine(line);
    if (statusBar_)
        statusBar_->ShowPosition(line, column);
}

int MleWindow::Search(const SearchRequest &request)
{
    ReportAfter report(this);
    FinishLoading();
    const int found =
        store_.Search(View(request.find), View(request.replace), request.start, request.stop, request.flags);
    if (found && (request.flags & SelectMatch) && !(request.flags & ReplaceAll)) {
        SelectionChanged();
        EnsureCursorVisible();
    }
    return found;
}

void MleWindow::Undo()
{
    ReportAfter report(this);
    if (readOnly_ || !store_.Undo())
        return;
    TellModified();
    SelectionChanged();
    EnsureCursorVisible();
}

void MleWindow::CopySelection()
{
    const QString text = SelectedText(Format::Lf);
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void MleWindow::CutSelection()
{
    ReportAfter report(this);
    if (readOnly_)
        return;
    CopySelection();
    store_.ClearSelection();
    EnsureCursorVisible();
}

void MleWindow::PasteSelection()
{
    ReportAfter report(this);
    InsertFromMime(QGuiApplication::clipboard()->mimeData(), -1);
}

void MleWindow::SetReadOnly(bool readOnly)
{
    if (loader_) {
        readOnlyOnceLoaded_ = readOnly; // the text stays read-only until it is all in
        readOnly = true;
    }
    readOnly_ = readOnly;
    viewport()->setAcceptDrops(!readOnly);
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
}

void MleWindow::SetWrap(bool on)
{
    wrap_ = on;
    left_ = 0;
    UpdateWidth();
}

void MleWindow::SetTabStop(int pixels)
{
    tabStop_ = pixels;
    layouts_.SetTabStop(pixels);
    viewport()->update();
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
    viewport()->update();
}

void MleWindow::SetBackground(int colorIndex)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor::fromRgb(kiv::ColorIndexToRgb(colorIndex)));
    setPalette(p);
    viewport()->update();
}

void MleWindow::SetFirstChar(int p)
{
    topLine_ = LineFromChar(p);
    topSub_ = 0;
    left_ = 0;
    SyncScrollBar();
    viewport()->update();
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

void MleWindow::SetFormatProvider(const LineFormatProvider *provider)
{
    layouts_.SetFormatProvider(provider);
    viewport()->update();
}

void MleWindow::FormatsChanged(int line)
{
    layouts_.FormatsChanged(line);
    viewport()->update();
}

// --- Loading ---------------------------------------------------------------------------------

void MleWindow::LoadText(const QString &text)
{
    standIns_.ChooseFor(reinterpret_cast<const char16_t *>(text.constData()),
                        static_cast<size_t>(text.size()));
    auto at = std::make_shared<qsizetype>(0);
    Load({[text, at](qsizetype size) {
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
          [text, at] { return text.isEmpty() ? 100 : static_cast<int>(*at * 100 / text.size()); }},
         static_cast<size_t>(text.size()));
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

bool MleWindow::Load(TextLoader::Source source, size_t expected)
{
    if (loader_) {
        delete loader_;
        loader_ = nullptr;
        SetReadOnly(readOnlyOnceLoaded_);
    }
    // No edit, no typing: whoever listens to the text lets it pass.
    filling_ = true;
    loadFailed_ = false;
    layouts_.SetStandIns(&standIns_); // the stand-ins may have changed with the text
    store_.Load(u"");
    topLine_ = topSub_ = left_ = 0;
    try {
        store_.Reserve(expected);
    } catch (const std::bad_alloc &) {
        // Room is made as the pieces come instead.
    }
    auto *loader = new TextLoader(
        std::move(source), [this](const QString &piece) { store_.Append(View(piece)); }, this);
    // The buffer takes big pieces cheaply; the first one fills many screens.
    constexpr qsizetype firstPiece = 4 * 1024 * 1024;
    const bool more = loader->Next(firstPiece);
    filling_ = false;
    if (!more) {
        const bool failed = loader->HasFailed();
        delete loader;
        if (failed)
            store_.Load(u""); // the caller refuses the file
        SetCursorPosition(0);
        TellModified();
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

void MleWindow::EndLoading()
{
    if (!loader_)
        return;
    loader_->deleteLater();
    loader_ = nullptr;
    store_.SetModified(false);
    TellModified();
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
    store_.Load(u"");
    TellModified();
    SetReadOnly(true);
    SetCursorPosition(0);
    ClearLoadingMessage(statusBar_);
    emit tooLarge();
}

void MleWindow::FinishLoading()
{
    if (loader_)
        loader_->Finish();
}

// --- Geometry and scrolling ------------------------------------------------------------------

int MleWindow::VisibleRows() const
{
    return std::max(1, static_cast<int>(viewport()->height() / layouts_.LineHeight()));
}

void MleWindow::UpdateWidth()
{
    layouts_.SetWidth(wrap_ ? std::max(1, viewport()->width() - 4) : 0);
    topSub_ = std::min(topSub_, layouts_.IsLong(topLine_) ? topSub_ : layouts_.VisualCount(topLine_) - 1);
    scrollBarStale_ = true; // wrapping on or off changes what the bar counts
    viewport()->update();
}

void MleWindow::SyncScrollBar()
{
    scrollBarStale_ = false;
    syncingScrollBar_ = true;
    QScrollBar *bar = verticalScrollBar();
    if (wrap_) {
        // Wrapped, the bar counts characters, so that a drag reaches every part of a paragraph
        // of megabytes as well as every line without the whole text being wrapped to count its
        // rows; a step is about a row's characters and a page a screenful of them.
        const int length = GetNumChars();
        const qreal charWidth = std::max<qreal>(1, QFontMetricsF(layouts_.Font()).averageCharWidth());
        const int fit = std::max(1, static_cast<int>(viewport()->width() / charWidth));
        const int perRow = std::clamp(length / GetNumLines() + 1, 1, fit);
        bar->setRange(0, length);
        bar->setSingleStep(perRow);
        bar->setPageStep(static_cast<int>(std::min<qint64>(qint64(perRow) * VisibleRows(), length + 1)));
        const TextLayoutCache::Visual v = layouts_.VisualAt(topLine_, topSub_);
        bar->setValue(CharFromLine(topLine_) + v.offset + v.line.textStart());
    } else {
        // Unwrapped, a row is a line.
        bar->setRange(0, std::max(0, GetNumLines() - 1));
        bar->setPageStep(VisibleRows());
        bar->setSingleStep(1);
        bar->setValue(topLine_);
    }
    // Sideways, unwrapped: as far as the widest line on screen reaches (measuring every line of a
    // big text would lay it all out).
    QScrollBar *across = horizontalScrollBar();
    if (wrap_) {
        across->setRange(0, 0);
    } else {
        qreal widest = 0;
        int line = topLine_;
        for (int rows = VisibleRows(); rows > 0 && line < GetNumLines(); --rows, ++line)
            widest = std::max(widest, layouts_.VisualAt(line, 0).line.naturalTextWidth());
        const int room = viewport()->width() - 4;
        across->setRange(0, std::max(left_, static_cast<int>(std::ceil(widest)) + 2 - room));
        across->setPageStep(std::max(1, room));
        across->setSingleStep(std::max(1, QFontMetrics(layouts_.Font()).averageCharWidth()));
        across->setValue(left_);
    }
    syncingScrollBar_ = false;
}

void MleWindow::ScrollBarAction(int action)
{
    // The arrows and the trough move by rows, as the keys do; a drag goes where the bar points.
    int rows = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        rows = 1;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        rows = -1;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        rows = VisibleRows();
        break;
    case QAbstractSlider::SliderPageStepSub:
        rows = -VisibleRows();
        break;
    default:
        return;
    }
    QScrollBar *bar = verticalScrollBar();
    bar->setSliderPosition(bar->value());
    ScrollRows(rows);
}

void MleWindow::scrollContentsBy(int, int)
{
    if (syncingScrollBar_)
        return;
    if (!wrap_)
        left_ = horizontalScrollBar()->value();
    const int value = verticalScrollBar()->value();
    if (wrap_) {
        // The visual line that holds the character the bar points at comes to the top.
        topLine_ = LineFromChar(value);
        topSub_ = layouts_.VisualOf(topLine_, value - CharFromLine(topLine_));
    } else {
        topLine_ = value;
        topSub_ = 0;
    }
    viewport()->update();
}

bool MleWindow::NextRow(int &line, int &sub)
{
    if (layouts_.HasVisual(line, sub + 1)) {
        ++sub;
        return true;
    }
    if (line + 1 >= GetNumLines())
        return false;
    ++line;
    sub = 0;
    return true;
}

bool MleWindow::PreviousRow(int &line, int &sub)
{
    if (sub > 0) {
        --sub;
        return true;
    }
    if (line <= 0)
        return false;
    --line;
    sub = layouts_.VisualCount(line) - 1;
    return true;
}

void MleWindow::ScrollRows(int rows)
{
    for (; rows > 0 && NextRow(topLine_, topSub_); --rows) {
    }
    for (; rows < 0 && PreviousRow(topLine_, topSub_); ++rows) {
    }
    SyncScrollBar();
    viewport()->update();
}

void MleWindow::EnsureCursorVisible()
{
    const int oldTop = topLine_;
    const int oldSub = topSub_;
    const int oldLeft = left_;
    const int p = GetCursorPosition();
    const int line = LineFromChar(p);
    const int column = p - CharFromLine(line);
    const int sub = layouts_.VisualOf(line, column);
    if (line < topLine_ || (line == topLine_ && sub < topSub_)) {
        topLine_ = line;
        topSub_ = sub;
    } else {
        // Count the rows from the top to the cursor, up to a screenful.
        const int rows = VisibleRows();
        int counted = 0;
        int l = topLine_;
        int s = topSub_;
        while ((l < line || (l == line && s < sub)) && counted < rows) {
            if (l < line && layouts_.IsLong(l)) {
                counted = rows; // a long line above the cursor is not counted through
                break;
            }
            NextRow(l, s);
            ++counted;
        }
        if (counted >= rows) {
            // Put the cursor on the last row: walk back from it.
            topLine_ = line;
            topSub_ = sub;
            ScrollRows(-(rows - 1));
        }
    }
    if (!wrap_) {
        const TextLayoutCache::Visual v = layouts_.VisualAt(line, sub);
        const int x = static_cast<int>(v.line.cursorToX(column - v.offset));
        const int width = viewport()->width() - 4;
        if (x - left_ > width)
            left_ = x - width + width / 4;
        else if (x < left_)
            left_ = std::max(0, x - width / 4);
    }
    SyncScrollBar();
    // What the cursor's move or the edit changed is repainted by them; a scroll repaints all.
    if (topLine_ != oldTop || topSub_ != oldSub || left_ != oldLeft)
        viewport()->update();
}

int MleWindow::LastVisibleLine()
{
    int line = topLine_;
    int sub = topSub_;
    // A row cut by the bottom edge counts.
    for (int rows = (viewport()->height() + static_cast<int>(layouts_.LineHeight()) - 1) /
                    std::max(1, static_cast<int>(layouts_.LineHeight()));
         rows > 1 && NextRow(line, sub); --rows) {
    }
    return line;
}

QPoint MleWindow::PointOf(int p)
{
    p = std::clamp(p, 0, GetNumChars());
    const int line = LineFromChar(p);
    const int column = p - CharFromLine(line);
    const int sub = layouts_.VisualOf(line, column);
    int row = 0;
    int l = topLine_;
    int s = topSub_;
    const int rows = VisibleRows() + 1;
    while ((l < line || (l == line && s < sub)) && row <= rows && NextRow(l, s))
        ++row;
    if (l > line || (l == line && s > sub))
        row = -1;
    const TextLayoutCache::Visual v = layouts_.VisualAt(line, sub);
    return {2 - left_ + static_cast<int>(v.line.cursorToX(column - v.offset)),
            static_cast<int>(row * layouts_.LineHeight())};
}

int MleWindow::PositionAt(QPoint point)
{
    int row = static_cast<int>(std::floor(point.y() / layouts_.LineHeight()));
    int line = topLine_;
    int sub = topSub_;
    // Above the first row: the rows above it, as far as they go.
    for (; row < 0; ++row)
        if (!PreviousRow(line, sub))
            break;
    row = std::max(row, 0);
    for (; row > 0; --row)
        if (!NextRow(line, sub))
            return GetNumChars();
    const TextLayoutCache::Visual v = layouts_.VisualAt(line, sub);
    int column = v.offset + v.line.xToCursor(point.x() - 2 + left_);
    const int lineEnd = v.offset + v.line.textStart() + v.line.textLength();
    const int length = GetLineLength(CharFromLine(line)) - 1;
    // At a soft break the click belongs to the visual line it hit, before the break.
    if (column >= lineEnd && lineEnd < length && lineEnd > v.offset + v.line.textStart())
        column = lineEnd - 1;
    return CharFromLine(line) + std::clamp(column, 0, length);
}

void MleWindow::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    // A new width only forgets the laid-out lines; the few on screen are laid out again.
    UpdateWidth();
    SyncScrollBar();
}

void MleWindow::changeEvent(QEvent *e)
{
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        layouts_.SetFont(font());
        UpdateWidth();
    }
}

// --- Painting --------------------------------------------------------------------------------

QRect MleWindow::CaretRect()
{
    const QPoint at = PointOf(GetCursorPosition());
    return {at.x() - 2, at.y(), 5, static_cast<int>(layouts_.LineHeight()) + 1};
}

bool MleWindow::ShowsAsPainted() const
{
    return painted_.topLine == topLine_ && painted_.topSub == topSub_ && painted_.left == left_ &&
           painted_.lines == GetNumLines();
}

void MleWindow::UpdateChanged(const kiv::TextChange &change)
{
    // A change within one line, with the same number of lines, repaints the rows of that line,
    // and the rows below it only when its visual lines came or went; anything else repaints all.
    const int line = LineFromChar(static_cast<int>(change.position));
    if (!ShowsAsPainted() || LineFromChar(static_cast<int>(change.position + change.inserted)) != line) {
        viewport()->update();
        return;
    }
    const std::vector<int> &rows = painted_.rowLines;
    const auto first = std::find(rows.begin(), rows.end(), line);
    if (first == rows.end()) {
        if (!rows.empty() && line > rows.front() && line < rows.back())
            viewport()->update();
        return; // off screen, and nothing on screen moved
    }
    const auto end = std::find_if(first, rows.end(), [line](int l) { return l != line; });
    const int height = static_cast<int>(layouts_.LineHeight());
    const int top = static_cast<int>(first - rows.begin()) * height;
    int bottom = viewport()->height();
    if (end != rows.end() && !(line == topLine_ && topSub_ > 0) && !layouts_.IsLong(line) &&
        layouts_.VisualCount(line) == static_cast<int>(end - first))
        bottom = static_cast<int>(end - rows.begin()) * height;
    viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
}

void MleWindow::UpdateSelection()
{
    // A caret that moved without a selection repaints where it was and where it is.
    const auto [first, last] = GetSelection();
    if (!ShowsAsPainted() || first != last || painted_.first != painted_.last) {
        viewport()->update();
        return;
    }
    viewport()->update(painted_.caret);
    viewport()->update(CaretRect());
}

void MleWindow::paintEvent(QPaintEvent *e)
{
    if (!layouts_.HasVisual(topLine_, topSub_))
        topSub_ = 0;
    if (scrollBarStale_)
        SyncScrollBar();
    painted_.topLine = topLine_;
    painted_.topSub = topSub_;
    painted_.left = left_;
    painted_.lines = GetNumLines();
    std::tie(painted_.first, painted_.last) = GetSelection();
    painted_.caret = CaretRect();
    painted_.rowLines.clear();
    QPainter painter(viewport());
    const QRect area = e->rect();
    painter.fillRect(area, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    const qreal height = layouts_.LineHeight();
    const auto [first, last] = GetSelection();
    const int cursor = GetCursorPosition();
    const bool showCaret = hasFocus() && caretOn_ && preedit_.isEmpty();

    QTextLayout::FormatRange selection;
    selection.format.setBackground(
        palette().brush(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
    selection.format.setForeground(
        palette().brush(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::HighlightedText));
    int line = topLine_;
    int sub = topSub_;
    const int lines = GetNumLines();
    // Every row on screen is walked, to know which line each shows; only those in the area are drawn.
    const int viewHeight = viewport()->height();
    for (int row = 0; line < lines; ++row) {
        const qreal y = row * height;
        if (y > viewHeight)
            break;
        painted_.rowLines.push_back(line);
        if (y > area.bottom() || y + height < area.top()) {
            if (!NextRow(line, sub))
                break;
            continue;
        }
        const TextLayoutCache::Visual v = layouts_.VisualAt(line, sub);
        const int lineStart = CharFromLine(line);
        const int visualFirst = v.offset + v.line.textStart();
        const int visualLast = visualFirst + v.line.textLength();
        if (y + height >= area.top()) {
            const QPointF origin(2 - left_, y - v.line.y());
            QList<QTextLayout::FormatRange> selections;
            const int from = std::max(first - lineStart, visualFirst);
            const int to = std::min(last - lineStart, visualLast);
            if (from < to) {
                selection.start = from - v.offset;
                selection.length = to - from;
                selections.append(selection);
            }
            // Only this visual line of the layout is drawn.
            const QRectF clip(0, y, viewport()->width(), height);
            painter.save();
            painter.setClipRect(clip);
            v.layout->draw(&painter, origin, selections, clip);
            // A selected line end shows as a little block after the line's text.
            const int length = GetLineLength(lineStart) - 1;
            if (first <= lineStart + length && last > lineStart + length && visualLast >= length)
                painter.fillRect(QRectF(origin.x() + v.line.naturalTextWidth(), y, height / 2, height),
                                 selection.format.background());
            painter.restore();
            if (showCaret && cursor >= lineStart + visualFirst && cursor <= lineStart + visualLast &&
                layouts_.VisualOf(line, cursor - lineStart) == sub)
                v.layout->drawCursor(&painter, origin, cursor - lineStart - v.offset, 1);
        }
        if (!NextRow(line, sub))
            break;
    }
}

void MleWindow::RestartBlink()
{
    caretOn_ = true;
    blinksLeft_ = 2 * kBlinks;
    const int period = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (hasFocus() && period > 0)
        blink_.start(period, this);
    else
        blink_.stop();
}

void MleWindow::timerEvent(QTimerEvent *e)
{
    if (e->timerId() == blink_.timerId()) {
        // A blink repaints the caret's few pixels from the laid-out line; nothing is laid out.
        caretOn_ = !caretOn_;
        // Left alone, the caret stops blinking and stays shown; no timer runs while nothing happens.
        if (--blinksLeft_ <= 0 && caretOn_)
            blink_.stop();
        viewport()->update(CaretRect());
        return;
    }
    if (e->timerId() == tripleClick_.timerId()) {
        tripleClick_.stop();
        return;
    }
    QAbstractScrollArea::timerEvent(e);
}

void MleWindow::Changed(const kiv::TextChange &change)
{
    // A Replace All makes many changes at once: the scroll bar follows at the next paint.
    scrollBarStale_ = true;
    // The first line shown may have gone or grown shorter.
    if (topLine_ >= GetNumLines()) {
        topLine_ = GetNumLines() - 1;
        topSub_ = 0;
    }
    UpdateChanged(change);
}

void MleWindow::SelectionChanged()
{
    // Mouse clicks and commands move the cursor too; the status bar follows the focused control.
    if (hasFocus() && !reporting)
        ReportPosition();
    RestartBlink();
    UpdateSelection();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent event(this, GetCursorPosition());
        QAccessible::updateAccessibility(&event);
    }
    const auto [first, last] = GetSelection();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (first != last && clipboard->supportsSelection())
        clipboard->setText(SelectedText(Format::Lf), QClipboard::Selection);
}

// --- Keys ------------------------------------------------------------------------------------

void MleWindow::focusInEvent(QFocusEvent *e)
{
    // The filter installed last is asked first.
    QCoreApplication::instance()->installEventFilter(tabKeys_);
    RestartBlink();
    viewport()->update();
    QAbstractScrollArea::focusInEvent(e);
    ReportPosition();
}

void MleWindow::focusOutEvent(QFocusEvent *e)
{
    blink_.stop();
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(e);
}

bool MleWindow::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(e);
        // The main window's accelerators win over the control's own keys (Ctrl+C closes, Ctrl+V views).
        if (Accelerators::IsAccelerator(key)) {
            e->ignore();
            return true;
        }
        // The keys the control uses itself are not taken as shortcuts elsewhere.
        const auto mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                           !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (typed || key == QKeySequence::Copy || key == QKeySequence::Paste || key == QKeySequence::Cut ||
            key == QKeySequence::Undo || key == QKeySequence::SelectAll || key->key() == Qt::Key_Home ||
            key->key() == Qt::Key_End || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
            key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
            e->accept();
            return true;
        }
    }
    // Tab belongs to the text, not to focus changes.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Tab) {
        keyPressEvent(static_cast<QKeyEvent *>(e));
        return true;
    }
    return QAbstractScrollArea::event(e);
}

void MleWindow::MoveTo(int p, bool keep)
{
    if (keep)
        store_.MoveCursor(p);
    else
        store_.SetCursorPosition(p);
    SelectionChanged();
    EnsureCursorVisible();
}

int MleWindow::VisualStart(int p)
{
    const int line = LineFromChar(p);
    const int start = CharFromLine(line);
    // Unwrapped, Home and End go to the ends of the line, also of one so long that it is drawn in
    // several rows.
    if (!wrap_)
        return start;
    const TextLayoutCache::Visual v = layouts_.VisualAt(line, layouts_.VisualOf(line, p - start));
    return start + v.offset + v.line.textStart();
}

int MleWindow::VisualEnd(int p)
{
    const int line = LineFromChar(p);
    const int start = CharFromLine(line);
    const int length = GetLineLength(start) - 1;
    if (!wrap_)
        return start + length;
    const TextLayoutCache::Visual v = layouts_.VisualAt(line, layouts_.VisualOf(line, p - start));
    int end = v.offset + v.line.textStart() + v.line.textLength();
    // A wrapped visual line ends before the space it broke at.
    if (end < length && end > 0 && store_.Buffer().At(static_cast<size_t>(start + end - 1)) == u' ')
        --end;
    return start + std::min(end, length);
}

int MleWindow::VerticalTarget(int p, int rows)
{
    const int line = LineFromChar(p);
    const int start = CharFromLine(line);
    int sub = layouts_.VisualOf(line, p - start);
    TextLayoutCache::Visual v = layouts_.VisualAt(line, sub);
    if (goalX_ < 0)
        goalX_ = v.line.cursorToX(p - start - v.offset);
    int l = line;
    for (; rows > 0; --rows)
        if (!NextRow(l, sub))
            return GetNumChars();
    for (; rows < 0; ++rows)
        if (!PreviousRow(l, sub))
            return 0;
    v = layouts_.VisualAt(l, sub);
    const int lineStart = CharFromLine(l);
    int column = v.offset + v.line.xToCursor(goalX_);
    const int visualLast = v.offset + v.line.textStart() + v.line.textLength();
    const int length = GetLineLength(lineStart) - 1;
    if (column >= visualLast && visualLast < length)
        column = visualLast - 1;
    return lineStart + std::clamp(column, 0, length);
}

int MleWindow::WordEnd(int p) const
{
    // Past the rest of this word and the gap after it, to the start of the next word.
    const int end = GetNumChars();
    const auto &b = store_.Buffer();
    if (p < end && b.At(static_cast<size_t>(p)) == u'\n')
        return p + 1;
    while (p < end && IsWordChar(QChar(b.At(static_cast<size_t>(p)))))
        ++p;
    if (p < end && b.At(static_cast<size_t>(p)) != u'\n' && !QChar(b.At(static_cast<size_t>(p))).isSpace() &&
        !IsWordChar(QChar(b.At(static_cast<size_t>(p)))))
        ++p; // a mark of punctuation is a word of its own
    while (p < end && b.At(static_cast<size_t>(p)) != u'\n' && QChar(b.At(static_cast<size_t>(p))).isSpace())
        ++p;
    return p;
}

int MleWindow::WordStart(int p) const
{
    const auto &b = store_.Buffer();
    if (p > 0 && b.At(static_cast<size_t>(p - 1)) == u'\n')
        return p - 1;
    while (p > 0 && b.At(static_cast<size_t>(p - 1)) != u'\n' &&
           QChar(b.At(static_cast<size_t>(p - 1))).isSpace())
        --p;
    if (p > 0 && !IsWordChar(QChar(b.At(static_cast<size_t>(p - 1)))) &&
        b.At(static_cast<size_t>(p - 1)) != u'\n')
        return p - 1;
    while (p > 0 && IsWordChar(QChar(b.At(static_cast<size_t>(p - 1)))))
        --p;
    return p;
}

int MleWindow::Beside(int p, bool right)
{
    // Right and Left go the way the text is drawn: in right-to-left text Left goes on in the text.
    const int line = LineFromChar(p);
    const int start = CharFromLine(line);
    const TextLayoutCache::Visual v = layouts_.VisualAt(line, layouts_.VisualOf(line, p - start));
    const int column = p - start - v.offset;
    const int moved = right ? v.layout->rightCursorPosition(column) : v.layout->leftCursorPosition(column);
    if (moved != column)
        return start + v.offset + moved;
    // At the edge of what is drawn: on to the next or the previous line, by the text's direction.
    const bool onward = right != v.layout->text().isRightToLeft();
    const auto &b = store_.Buffer();
    if (onward) {
        if (p >= GetNumChars())
            return p;
        const bool pair = QChar::isHighSurrogate(b.At(static_cast<size_t>(p))) && p + 1 < GetNumChars() &&
                          QChar::isLowSurrogate(b.At(static_cast<size_t>(p + 1)));
        return p + (pair ? 2 : 1);
    }
    if (p <= 0)
        return p;
    const bool pair = p >= 2 && QChar::isLowSurrogate(b.At(static_cast<size_t>(p - 1))) &&
                      QChar::isHighSurrogate(b.At(static_cast<size_t>(p - 2)));
    return p - (pair ? 2 : 1);
}

bool MleWindow::MoveKey(QKeyEvent *e)
{
    const int p = GetCursorPosition();
    const auto [first, last] = GetSelection();
    const bool selecting = e->modifiers() & Qt::ShiftModifier;
    const bool keepGoal = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_PageUp ||
                          e->key() == Qt::Key_PageDown;
    int target = -1;
    if (e == QKeySequence::MoveToNextChar)
        target = first != last ? last : Beside(p, true);
    else if (e == QKeySequence::MoveToPreviousChar)
        target = first != last ? first : Beside(p, false);
    else if (e == QKeySequence::SelectNextChar)
        target = Beside(p, true);
    else if (e == QKeySequence::SelectPreviousChar)
        target = Beside(p, false);
    else if (e == QKeySequence::MoveToNextWord || e == QKeySequence::SelectNextWord)
        target = WordEnd(p);
    else if (e == QKeySequence::MoveToPreviousWord || e == QKeySequence::SelectPreviousWord)
        target = WordStart(p);
    else if (e == QKeySequence::MoveToNextLine || e == QKeySequence::SelectNextLine)
        target = VerticalTarget(p, 1);
    else if (e == QKeySequence::MoveToPreviousLine || e == QKeySequence::SelectPreviousLine)
        target = VerticalTarget(p, -1);
    else if (e == QKeySequence::MoveToNextPage || e == QKeySequence::SelectNextPage) {
        target = VerticalTarget(p, VisibleRows());
        ScrollRows(VisibleRows());
    } else if (e == QKeySequence::MoveToPreviousPage || e == QKeySequence::SelectPreviousPage) {
        target = VerticalTarget(p, -VisibleRows());
        ScrollRows(-VisibleRows());
    } else if (e == QKeySequence::MoveToStartOfLine || e == QKeySequence::SelectStartOfLine)
        target = VisualStart(p);
    else if (e == QKeySequence::MoveToEndOfLine || e == QKeySequence::SelectEndOfLine)
        target = VisualEnd(p);
    else if (e == QKeySequence::MoveToStartOfDocument || e == QKeySequence::SelectStartOfDocument)
        target = 0;
    else if (e == QKeySequence::MoveToEndOfDocument || e == QKeySequence::SelectEndOfDocument)
        target = GetNumChars();
    else if (e == QKeySequence::SelectAll) {
        store_.SetSelection(0, GetNumChars());
        SelectionChanged();
        return true;
    } else
        return false;
    const qreal goal = goalX_;
    MoveTo(target, selecting);
    if (keepGoal)
        goalX_ = goal;
    return true;
}

void MleWindow::InsertTyped(const QString &text)
{
    // A new line is a step of its own, and typing after it starts another.
    const bool newLine = text.contains(QLatin1Char('\n'));
    store_.AddString(View(text), newLine ? kiv::UndoHistory::Join::None : kiv::UndoHistory::Join::Typing);
    goalX_ = -1;
    SelectionChanged();
    EnsureCursorVisible();
}

bool MleWindow::EditKey(QKeyEvent *e)
{
    const int p = GetCursorPosition();
    const auto [first, last] = GetSelection();
    const bool selected = first != last;
    auto remove = [&](int from, int to, kiv::UndoHistory::Join join) {
        if (from >= to)
            return;
        store_.Edit(static_cast<size_t>(from), static_cast<size_t>(to - from), {}, join);
        store_.SetCursorPosition(from);
        goalX_ = -1;
        SelectionChanged();
        EnsureCursorVisible();
    };
    if (e == QKeySequence::Undo) {
        Undo();
    } else if (e == QKeySequence::Copy) {
        CopySelection();
    } else if (e == QKeySequence::Cut) {
        CutSelection();
    } else if (e == QKeySequence::Paste) {
        PasteSelection();
    } else if (readOnly_) {
        return false;
    } else if (e->key() == Qt::Key_Backspace &&
               !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        if (selected)
            remove(first, last, kiv::UndoHistory::Join::None);
        else if (p > 0) {
            const bool pair = p >= 2 && QChar::isLowSurrogate(store_.Buffer().At(static_cast<size_t>(p - 1)));
            remove(p - (pair ? 2 : 1), p, kiv::UndoHistory::Join::Deleting);
        }
    } else if (e == QKeySequence::Delete) {
        if (selected)
            remove(first, last, kiv::UndoHistory::Join::None);
        else if (p < GetNumChars()) {
            const bool pair = QChar::isHighSurrogate(store_.Buffer().At(static_cast<size_t>(p)));
            remove(p, std::min(GetNumChars(), p + (pair ? 2 : 1)), kiv::UndoHistory::Join::Deleting);
        }
    } else if (e == QKeySequence::DeleteEndOfWord) {
        remove(selected ? first : p, selected ? last : WordEnd(p), kiv::UndoHistory::Join::None);
    } else if (e == QKeySequence::DeleteStartOfWord) {
        remove(selected ? first : WordStart(p), selected ? last : p, kiv::UndoHistory::Join::None);
    } else if (e == QKeySequence::InsertParagraphSeparator || e == QKeySequence::InsertLineSeparator) {
        InsertTyped(QStringLiteral("\n"));
    } else {
        const QString text = e->text();
        const bool control = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        if (text.isEmpty() || control || !(text.at(0).isPrint() || text.at(0).isHighSurrogate()))
            return false;
        InsertTyped(text);
    }
    return true;
}

void MleWindow::keyPressEvent(QKeyEvent *e)
{
    ReportAfter report(this);
    if (e->key() == Qt::Key_Tab) {
        if (!GetReadOnly()) {
            store_.InsertTabSpaces();
            SelectionChanged();
            EnsureCursorVisible();
        }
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
            EnsureCursorVisible();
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
    if (MoveKey(e) || EditKey(e)) {
        e->accept();
        return;
    }
    e->ignore();
}

void MleWindow::keyReleaseEvent(QKeyEvent *e)
{
    ReportAfter report(this);
    QAbstractScrollArea::keyReleaseEvent(e);
}

// --- Mouse, clipboard, drag and drop ---------------------------------------------------------

void MleWindow::SelectWordAt(int p)
{
    const int line = LineFromChar(p);
    const int start = CharFromLine(line);
    const int length = GetLineLength(start) - 1;
    // The word is looked for in a window around the click, so a huge line costs no more.
    const int from = std::max(0, p - start - 256);
    const int to = std::min(length, p - start + 256);
    const QString text = ToQString(store_.Buffer().Text(start + from, start + to));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(p - start - from);
    int wordFirst = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    finder.setPosition(p - start - from);
    int wordLast = finder.toNextBoundary();
    if (wordFirst < 0)
        wordFirst = 0;
    if (wordLast < 0)
        wordLast = static_cast<int>(text.size());
    if (wordFirst == wordLast && wordLast < text.size())
        ++wordLast;
    wordAnchorFirst_ = start + from + wordFirst;
    wordAnchorLast_ = start + from + wordLast;
    store_.SetSelection(wordAnchorFirst_, wordAnchorLast_);
    SelectionChanged();
}

void MleWindow::mousePressEvent(QMouseEvent *e)
{
    const int p = PositionAt(e->position().toPoint());
    if (e->button() == Qt::MiddleButton) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection() && !readOnly_) {
            ReportAfter report(this);
            store_.SetCursorPosition(p);
            InsertFromMime(clipboard->mimeData(QClipboard::Selection), p);
        }
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    pressAt_ = e->position().toPoint();
    goalX_ = -1;
    if (tripleClick_.isActive() &&
        (pressAt_ - doubleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
        // The third click takes the whole line, its line end left out.
        tripleClick_.stop();
        const int line = LineFromChar(p);
        const int start = CharFromLine(line);
        wordAnchorFirst_ = start;
        wordAnchorLast_ = start + GetLineLength(start) - 1;
        byLines_ = true;
        store_.SetSelection(wordAnchorFirst_, wordAnchorLast_);
        SelectionChanged();
        drag_ = Drag::Selecting;
        return;
    }
    const auto [first, last] = GetSelection();
    byLines_ = false;
    wordAnchorFirst_ = wordAnchorLast_ = -1;
    if (first != last && p >= first && p < last && !(e->modifiers() & Qt::ShiftModifier)) {
        drag_ = Drag::MaybeDragging; // a press in the selection may start dragging it
        return;
    }
    drag_ = Drag::Selecting;
    MoveTo(p, e->modifiers() & Qt::ShiftModifier);
}

void MleWindow::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        mousePressEvent(e);
        return;
    }
    SelectWordAt(PositionAt(e->position().toPoint()));
    drag_ = Drag::Selecting;
    doubleClickAt_ = e->position().toPoint();
    tripleClick_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
}

void MleWindow::mouseMoveEvent(QMouseEvent *e)
{
    if (!(e->buttons() & Qt::LeftButton))
        return;
    const QPoint at = e->position().toPoint();
    if (drag_ == Drag::MaybeDragging) {
        if ((at - pressAt_).manhattanLength() < QApplication::startDragDistance())
            return;
        drag_ = Drag::None;
        auto *data = new QMimeData;
        data->setText(SelectedText(Format::Lf));
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        const auto [first, last] = GetSelection();
        const Qt::DropAction action =
            drag->exec(readOnly_ ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        // A move into another window takes the text out of this one; a move inside was done by the drop.
        if (action == Qt::MoveAction && drag->target() != viewport() && drag->target() != this &&
            !readOnly_) {
            store_.SetSelection(first, last);
            store_.ClearSelection();
            SelectionChanged();
        }
        return;
    }
    if (drag_ != Drag::Selecting)
        return;
    // Dragging past the top or bottom scrolls.
    if (at.y() < 0)
        ScrollRows(-1);
    else if (at.y() > viewport()->height())
        ScrollRows(1);
    int p = PositionAt(at);
    if (wordAnchorFirst_ >= 0) {
        // Selections by words or lines grow by whole words or lines.
        int anchor = wordAnchorFirst_;
        if (p >= wordAnchorLast_) {
            if (byLines_) {
                const int start = CharFromLine(LineFromChar(p));
                p = start + GetLineLength(start) - 1;
            } else {
                p = std::max(p, WordEnd(p) == p ? p : p);
            }
        } else {
            anchor = wordAnchorLast_;
            if (byLines_)
                p = CharFromLine(LineFromChar(p));
        }
        store_.SetSelection(anchor, p);
        SelectionChanged();
        EnsureCursorVisible();
        return;
    }
    MoveTo(p, true);
}

void MleWindow::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && drag_ == Drag::MaybeDragging)
        MoveTo(PositionAt(e->position().toPoint()), false); // a click in the selection, no drag
    drag_ = Drag::None;
}

void MleWindow::wheelEvent(QWheelEvent *e)
{
    const int steps = e->angleDelta().y() / 40; // three rows a notch
    if (steps != 0)
        ScrollRows(-steps);
    e->accept();
}

QMenu *MleWindow::ContextMenu()
{
    auto *menu = new QMenu(this);
    const auto [first, last] = GetSelection();
    const bool selected = first != last;
    auto add = [&](const QString &text, bool enabled, auto run) {
        QAction *a = menu->addAction(text, this, [this, run] {
            ReportAfter report(this);
            run();
            EnsureCursorVisible();
        });
        a->setEnabled(enabled);
    };
    // A read-only text offers only what leaves it as it is.
    if (!readOnly_) {
        add(tr("&Undo"), GetUndoStatus(), [this] { Undo(); });
        menu->addSeparator();
        add(tr("Cu&t"), selected, [this] { CutSelection(); });
    }
    add(tr("&Copy"), selected, [this] { CopySelection(); });
    if (!readOnly_) {
        const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
        add(tr("&Paste"), clipboard && clipboard->hasText() && !clipboard->text().isEmpty(),
            [this] { PasteSelection(); });
        add(tr("Delete"), selected, [this] {
            store_.ClearSelection();
            SelectionChanged();
        });
    }
    menu->addSeparator();
    add(tr("Select All"), GetNumChars() > 0, [this] {
        store_.SetSelection(0, GetNumChars());
        SelectionChanged();
    });
    return menu;
}

void MleWindow::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu *menu = ContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
    e->accept();
}

void MleWindow::InsertFromMime(const QMimeData *source, int at)
{
    if (readOnly_ || !source || !source->hasText())
        return;
    QString text;
    try {
        text = source->text();
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        MakeRoom(text.size());
    } catch (const std::bad_alloc &) {
        emit tooLarge();
        return;
    }
    if (at >= 0)
        store_.SetCursorPosition(at);
    store_.AddString(View(text));
    goalX_ = -1;
    SelectionChanged();
    EnsureCursorVisible();
}

void MleWindow::dragEnterEvent(QDragEnterEvent *e)
{
    if (!readOnly_ && e->mimeData()->hasText() && !e->mimeData()->hasUrls())
        e->acceptProposedAction();
    else
        e->ignore();
}

void MleWindow::dragMoveEvent(QDragMoveEvent *e)
{
    if (readOnly_ || !e->mimeData()->hasText() || e->mimeData()->hasUrls()) {
        e->ignore();
        return;
    }
    const int p = PositionAt(e->position().toPoint());
    const auto [first, last] = GetSelection();
    // Text dragged from this window cannot be dropped inside itself.
    if (e->source() == this && p > first && p < last) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
}

void MleWindow::dropEvent(QDropEvent *e)
{
    ReportAfter report(this);
    if (readOnly_ || !e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    int p = PositionAt(e->position().toPoint());
    const auto [first, last] = GetSelection();
    const bool move = e->source() == this && e->dropAction() == Qt::MoveAction;
    if (move && p > first && p < last) {
        e->ignore();
        return;
    }
    QString text;
    try {
        text = e->mimeData()->text();
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        MakeRoom(text.size());
    } catch (const std::bad_alloc &) {
        e->ignore();
        emit tooLarge();
        return;
    }
    store_.BeginStep();
    if (move) {
        store_.Edit(static_cast<size_t>(first), static_cast<size_t>(last - first), {});
        if (p >= last)
            p -= last - first;
    }
    store_.Edit(static_cast<size_t>(p), 0, View(text));
    store_.EndStep();
    store_.SetSelection(p, p + static_cast<int>(text.size()));
    SelectionChanged();
    EnsureCursorVisible();
    e->acceptProposedAction();
}

// --- Input methods ---------------------------------------------------------------------------

void MleWindow::inputMethodEvent(QInputMethodEvent *e)
{
    ReportAfter report(this);
    if (readOnly_) {
        e->ignore();
        return;
    }
    if (!e->commitString().isEmpty() || e->replacementLength() > 0) {
        const int p = GetCursorPosition() + e->replacementStart();
        if (e->replacementLength() > 0)
            store_.SetSelection(p, p + e->replacementLength());
        store_.AddString(View(e->commitString()));
    }
    preedit_ = e->preeditString();
    layouts_.SetPreedit(GetCursorPosition(), preedit_);
    goalX_ = -1;
    SelectionChanged();
    EnsureCursorVisible();
    e->accept();
}

QVariant MleWindow::inputMethodQuery(Qt::InputMethodQuery query) const
{
    auto *self = const_cast<MleWindow *>(this);
    const int p = GetCursorPosition();
    const int start = CharFromLine(LineFromChar(p));
    switch (query) {
    case Qt::ImEnabled:
        return !readOnly_;
    case Qt::ImCursorRectangle:
        return QRect(self->CaretRect()).translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return std::min(p - start, 1024);
    case Qt::ImAnchorPosition:
        return std::clamp(store_.GetAnchor() - start, 0, 1024);
    case Qt::ImSurroundingText: {
        // The line around the cursor, at most a little of a very long one.
        const int end = std::min(start + GetLineLength(start) - 1, p + 1024);
        return ToQString(
            store_.Buffer().Text(static_cast<size_t>(std::max(start, p - 1024)), static_cast<size_t>(end)));
    }
    case Qt::ImCurrentSelection:
        return SelectedText(Format::Lf);
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}
