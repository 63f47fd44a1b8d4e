#include "document/Document.h"

#include "document/RecoveryKeeper.h"
#include "document/UnsavedMark.h"
#include "edit/MleWindow.h"
#include "platform/AtomicFile.h"
#include "platform/QtFileName.h"
#include "ui/DocumentDefaults.h"
#include "ui/FileExistsForm.h"
#include "ui/Prompter.h"
#include "ui/SettingsKeys.h"
#include "ui/Workspace.h"
#include "ui/wIni.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace
{

int untitledCounter = 0;
// The file Write to file wrote last in this run; proposed the next time.
QString lastWriteToName;
// A save reads and encodes this many characters at a time into memory used again for each piece:
// a big text is never copied whole on its way to the disk.
int savePieceChars = Document::kSavePieceChars;
// Written before the text when appending with a separator: a line feed, 70 dashes, two line feeds.
const std::string kSeparatorText = "\n" + std::string(70, '-') + "\n\n";

// Shows the wait pointer for the life of the object.
class WaitPointer
{
  public:
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
    WaitPointer(const WaitPointer &) = delete;
    WaitPointer &operator=(const WaitPointer &) = delete;
};

std::string LocalPath(const QString &path)
{
    return kiv::FileNameFromQString(path);
}

// The message for a file that could not be read, or an empty text for the caller's own message.
QString ReadErrorText(int code, const QString &path)
{
    switch (code) {
    case kiv::ErrorNotAFile:
        return QStringLiteral("%1 is not a file (a pipe, a device or a socket) - cannot open.").arg(path);
    case kiv::ErrorTooLarge:
        return QStringLiteral("File %1 is too large for the memory - cannot open.").arg(path);
    default:
        return {};
    }
}

QString OpenErrorText(int code, const QString &path)
{
    if (const QString text = ReadErrorText(code, path); !text.isEmpty())
        return text;
    switch (code) {
    case kiv::ErrorFileNotFound:
        return QStringLiteral("File %1 does not exist - cannot open.").arg(path);
    case kiv::ErrorPathNotFound:
        return QStringLiteral("Path for file %1 is invalid - cannot open.").arg(path);
    default:
        return QStringLiteral("Error opening %1 (erc %2)").arg(path).arg(code);
    }
}

} // namespace

Document::Document(Workspace *workspace, bool horizontalScrollBar)
    : QMdiSubWindow(nullptr), workspace_(workspace), mle_(new MleWindow(this)),
      mark_(new UnsavedMark(*this, *mle_))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QApplication::windowIcon());
    // A border drag changes the frame once, at its end, as the neighbours that follow it expect.
    setOption(QMdiSubWindow::RubberBandResize);
    setOption(QMdiSubWindow::RubberBandMove);
    mle_->setHorizontalScrollBarPolicy(horizontalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    mle_->SetStatusBar(workspace->StatusBarWidget());
    setWidget(mle_);
    // The main window's accelerators alone decide what keys do: the system menu's own keys
    // (Ctrl+W and Ctrl+F4 for Close) would make Ctrl+W, Write to file, ambiguous.
    for (QAction *action : systemMenu()->actions())
        action->setShortcuts({});
    connect(mle_, &MleWindow::tooLarge, this, &Document::TooLarge, Qt::QueuedConnection);
}

void Document::TooLarge()
{
    if (!mle_->LoadFailed()) {
        Prompter::FileError(this, QStringLiteral("The text is too large for the memory - cannot insert."));
        return;
    }
    // Only part of the file came in: the document goes, and nothing of it can be saved.
    readOnlyView_ = true;
    Prompter::FileError(this, ReadErrorText(kiv::ErrorTooLarge, fileName_));
    close();
}

QString Document::Caption() const
{
    return mark_->Caption();
}

Document::~Document()
{
    delete recovery_; // it reads the edit control, which goes with the window's children
    workspace_->ForgetDocument(this);
}

void Document::ApplyEditorDefaults()
{
    const DocumentDefaults &defaults = workspace_->Defaults();
    mle_->SetForeground(defaults.textColor);
    mle_->SetBackground(defaults.backgroundColor);
    mle_->SetFont(defaults.font);
    mle_->SetTabStop(defaults.tabStop);
    mle_->SetWrap(defaults.wordWrap);
}

void Document::PlaceAndShow(bool untitled)
{
    // Only a document that opened joins the desktop: a failed one never shows up in its list.
    workspace_->Desktop()->addSubWindow(this);
    const QSize area = workspace_->Desktop()->size();
    resize(area.width() / 2, area.height() / 2);
    if (untitled)
        move(5, 5);
    show();
    mle_->SetFirstChar(0);
    mle_->SetCursorPosition(0);
    showMaximized();
    mle_->setFocus();
}

Document *Document::CreateUntitled(Workspace *workspace, bool horizontalScrollBar)
{
    auto *doc = new Document(workspace, horizontalScrollBar);
    doc->fileName_ = QStringLiteral("Untitled #%1").arg(++untitledCounter);
    doc->mark_->SetCaption(doc->fileName_);
    doc->untitled_ = true;
    doc->ApplyEditorDefaults();
    doc->mle_->SetModified(false);
    kiv::RecordOrigin origin;
    origin.title = doc->fileName_.toStdString();
    doc->KeepRecovery(std::move(origin));
    doc->PlaceAndShow(true);
    return doc;
}

Document *Document::Open(Workspace *workspace, const QString &path, bool readOnly, bool horizontalScrollBar)
{
    auto *doc = new Document(workspace, horizontalScrollBar);
    doc->readOnlyView_ = readOnly;
    doc->mark_->SetCaption(QFileInfo(path).fileName() +
                           (readOnly ? QStringLiteral(" (Read Only)") : QString()));
    doc->fileName_ = path;
    WaitPointer wait;
    std::string bytes;
    if (const int code = kiv::ReadWholeFile(LocalPath(path), bytes); code != 0) {
        // The document is never shown, so the main window owns the message and centres it.
        Prompter::FileError(&workspace->Window(), OpenErrorText(code, path));
        doc->fileName_.clear();
        return doc;
    }
    doc->identity_ = kiv::IdentifyFile(LocalPath(path));
    kiv::RecordOrigin origin = kiv::FileOrigin(LocalPath(path), bytes, {});
    doc->lineEnds_.Record(bytes);
    // Decoded a piece at a time as it goes into the control: the first screenful shows at once,
    // and the whole text never exists twice.
    kiv::PieceDecoder decoder(std::move(bytes));
    doc->encoding_ = decoder.Info().encoding;
    doc->lineEnd_ = decoder.Info().lineEnd;
    doc->byteOrderMark_ = decoder.Info().byteOrderMark;
    // The control takes its font, width and final size before the text arrives: every later
    // change of width or font lays out the whole text again, which for a big file costs seconds.
    doc->ApplyEditorDefaults();
    doc->PlaceAndShow(false);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!doc->mle_->LoadFile(std::move(decoder))) {
        // More than the memory limit allows after all: refused like any file too large.
        Prompter::FileError(&workspace->Window(), OpenErrorText(kiv::ErrorTooLarge, path));
        doc->fileName_.clear();
        return doc;
    }
    doc->mle_->SetModified(false);
    doc->KeepRecovery(std::move(origin));
    doc->mle_->SetReadOnly(readOnly);
    doc->mle_->SetFirstChar(0);
    doc->mle_->SetCursorPosition(0);
    return doc;
}

void Document::KeepRecovery(kiv::RecordOrigin origin)
{
    origin.encoding = encoding_;
    origin.lineEnd = lineEnd_;
    origin.byteOrderMark = byteOrderMark_;
    if (recovery_)
        recovery_->Saved(std::move(origin));
    else
        recovery_ = new RecoveryKeeper(mle_, std::move(origin), this);
}

void Document::TakeRecoveredText(const QString &text, const kiv::RecordOrigin &format)
{
    encoding_ = format.encoding;
    lineEnd_ = format.lineEnd;
    byteOrderMark_ = format.byteOrderMark;
    recovery_->SetSuspended(true);
    mle_->LoadText(text);
    mle_->FinishLoading();
    mle_->SetModified(true);
    recovery_->SetSuspended(false);
    dirty_ = true;
    recovery_->Recovered(format);
}

int Document::InsertFile(const QString &path)
{
    if (mle_->GetReadOnly())
        return 0;
    mle_->DisableUpdate();
    WaitPointer wait;
    dirty_ = true;
    const int start = mle_->GetCursorPosition();
    std::string bytes;
    if (const int code = kiv::ReadWholeFile(LocalPath(path), bytes); code != 0) {
        const QString text = ReadErrorText(code, path);
        Prompter::FileError(this, text.isEmpty() ? QStringLiteral("Error %1 opening %2").arg(code).arg(path)
                                                 : text);
    } else {
        try {
            int at = start;
            // In CR LF format a CR that is not part of a line end stays in the text.
            const auto text = kiv::WithLineEnds(kiv::DecodeText(bytes).text, kiv::LineEnd::CrLf);
            // Not QString::fromStdU16String, which would drop a leading U+FEFF.
            mle_->Import(
                QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size())),
                at, MleWindow::Format::CrLf);
            mle_->SetModified(true);
            mle_->SetSelection(start, at);
        } catch (const std::bad_alloc &) {
            std::string().swap(bytes);
            Prompter::FileError(this, ReadErrorText(kiv::ErrorTooLarge, path));
        }
    }
    mle_->EnableUpdate();
    return 1;
}

bool Document::Close()
{
    if (mle_->GetReadOnly())
        return true;
    dirty_ = dirty_ || mle_->GetModified();
    if (!dirty_)
        return true;
    switch (Prompter::Current().Ask(this, QStringLiteral("Close"),
                                    QStringLiteral("Do you want to save %1 before closing?").arg(fileName_),
                                    Prompter::Buttons::YesNoCancel, Prompter::Icon::Question)) {
    case Prompter::Answer::Yes:
        return Save() != 0;
    case Prompter::Answer::No:
        return true;
    default:
        return false;
    }
}

std::string Document::EncodedText(const QString &text)
{
    kiv::Encoding used = encoding_;
    const std::u16string_view view(reinterpret_cast<const char16_t *>(text.utf16()),
                                   static_cast<size_t>(text.size()));
    if (lineEnds_.Mixed()) {
        const std::string lf = kiv::EncodeText(view, encoding_, kiv::LineEnd::Lf, &used, byteOrderMark_);
        encoding_ = used;
        return lineEnds_.Apply(lf);
    }
    std::string bytes = kiv::EncodeText(view, encoding_, lineEnd_, &used, byteOrderMark_);
    encoding_ = used; // a character Latin-1 cannot carry turns the file into UTF-8 rather than lose it
    return bytes;
}

int Document::Save()
{
    if (untitled_)
        return SaveAs();
    // The path must still lead to the file that was opened: a file replaced on disk, or a link
    // planted in its place, is written only when the user says so, and never through that link.
    const std::string path = LocalPath(fileName_);
    const kiv::FileIdentity now = kiv::IdentifyFile(path);
    bool followLink = true;
    if (identity_.exists && now != identity_ && (now.exists || now.link)) {
        if (Prompter::Current().Ask(
                this, QStringLiteral("Save"),
                QStringLiteral("%1 is no longer the file that was opened: it was replaced or "
                               "moved on disk. Do you want to save over it?")
                    .arg(fileName_),
                Prompter::Buttons::YesNoCancel, Prompter::Icon::Question) != Prompter::Answer::Yes)
            return 0;
        followLink = !now.link;
    }
    if (kiv::WritableDespiteReadOnly(path) &&
        Prompter::Current().Ask(
            this, QStringLiteral("Save"),
            QStringLiteral("%1 is read-only. Do you want to save over it anyway?").arg(fileName_),
            Prompter::Buttons::YesNo, Prompter::Icon::Warning) != Prompter::Answer::Yes)
        return 0;
    return Write(followLink);
}

void Document::SetSavePieceChars(int chars)
{
    savePieceChars = std::max(chars, 2); // room for a surrogate pair
}

int Document::StreamText(const kiv::ByteStream &out, kiv::Encoding &used, uint64_t &size, uint64_t &digest,
                         bool &mixed, bool &crlf) const
{
    mle_->FinishLoading();
    const size_t total = static_cast<size_t>(mle_->GetNumChars());
    const bool crlfEnds = lineEnd_ == kiv::LineEnd::CrLf;
    std::string bytes(kiv::EncodedSizeLimit(static_cast<size_t>(savePieceChars)), '\0');
    XXH3_state_t state;
    for (used = encoding_;;) {
        XXH3_64bits_reset(&state);
        size = 0;
        // What LineEnds::Record would find in the bytes: a CR LF, and a LF without a CR before it.
        bool sawCrLf = false;
        bool sawBare = false;
        char last = 0;
        const auto has = [](std::string_view bytes, char c) {
            return std::memchr(bytes.data(), c, bytes.size()) != nullptr;
        };
        const auto put = [&](std::string_view bytes) {
            XXH3_64bits_update(&state, bytes.data(), bytes.size());
            size += bytes.size();
            // Every line end written is the file's own: only a held CR before the LF of a LF file
            // makes a CR LF, so the bytes are looked at line by line only when they hold a CR.
            if (crlfEnds)
                sawCrLf = sawCrLf || has(bytes, '\n');
            else if (last != '\r' && !has(bytes, '\r'))
                sawBare = sawBare || has(bytes, '\n');
            else
                for (const char *p = bytes.data(), *end = p + bytes.size();
                     !(sawCrLf && sawBare) &&
                     (p = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(end - p))));
                     ++p)
                    ((p == bytes.data() ? last : p[-1]) == '\r' ? sawCrLf : sawBare) = true;
            if (!bytes.empty())
                last = bytes.back();
            return out.write(bytes);
        };
        if (byteOrderMark_ && used == kiv::Encoding::Utf8)
            if (const int err = put(kiv::kByteOrderMark); err != 0)
                return err;
        bool widened = false;
        char16_t pair[2];
        for (size_t p = 0; p < total;) {
            // Read in place, a piece at a time: the text is never copied whole.
            std::u16string_view piece = mle_->TextRun(static_cast<int>(p), savePieceChars);
            // A surrogate pair is encoded as one character: never split between two pieces.
            if (p + piece.size() < total && !piece.empty() && QChar::isHighSurrogate(piece.back())) {
                if (piece.size() > 1) {
                    piece.remove_suffix(1);
                } else {
                    pair[0] = piece[0];
                    pair[1] = mle_->TextRun(static_cast<int>(p + 1), 1)[0];
                    piece = {pair, 2};
                }
            }
            p += piece.size();
            const std::optional<size_t> written = kiv::EncodeTextTo(piece, used, lineEnd_, bytes.data());
            if (!written) {
                // A character Latin-1 cannot carry: the whole file becomes UTF-8, from its start.
                used = kiv::Encoding::Utf8;
                widened = true;
                break;
            }
            if (const int err = put(std::string_view(bytes.data(), *written)); err != 0)
                return err;
        }
        if (widened) {
            if (const int err = out.restart(); err != 0)
                return err;
            continue;
        }
        mixed = sawCrLf && sawBare;
        crlf = sawCrLf;
        digest = XXH3_64bits_digest(&state);
        return 0;
    }
}

int Document::Write(bool followLink)
{
    if (mle_->LoadFailed())
        return 0; // never part of a file in place of all of it
    WaitPointer wait;
    const std::string path = LocalPath(fileName_);
    if (lineEnds_.Mixed()) {
        // Each line's own end is found by matching the whole text's lines: saved from one copy.
        const std::string bytes = EncodedText(mle_->AllText());
        if (const int code = kiv::WriteFileAtomically(path, bytes, followLink); code != 0) {
            Prompter::FileError(this, QStringLiteral("Error %1 saving %2").arg(code).arg(fileName_));
            return 0;
        }
        identity_ = kiv::IdentifyFile(path);
        lineEnds_.Record(bytes); // the next save matches its lines against these
        mle_->SetModified(false);
        dirty_ = false;
        KeepRecovery(kiv::FileOrigin(path, bytes, {}));
        return 1;
    }
    kiv::Encoding used = encoding_;
    uint64_t size = 0;
    uint64_t digest = 0;
    bool mixed = false;
    bool crlf = false;
    const int code = kiv::WriteFileAtomically(
        path, [&](const kiv::ByteStream &out) { return StreamText(out, used, size, digest, mixed, crlf); },
        followLink);
    encoding_ = used; // a character Latin-1 cannot carry turns the file into UTF-8 rather than lose it
    if (code != 0) {
        Prompter::FileError(this, QStringLiteral("Error %1 saving %2").arg(code).arg(fileName_));
        return 0;
    }
    identity_ = kiv::IdentifyFile(path);
    // The next save matches its lines against these; only bytes that mix their line ends (a held
    // CR before a line end) need the lines themselves, and are made again for it.
    if (mixed)
        lineEnds_.Record(EncodedText(mle_->AllText()));
    else
        lineEnds_.RecordUnmixed(crlf ? kiv::LineEnd::CrLf : kiv::LineEnd::Lf);
    mle_->SetModified(false);
    dirty_ = false;
    KeepRecovery(kiv::FileOrigin(path, size, digest, {}));
    return 1;
}

int Document::SaveAs()
{
    const QString oldName = fileName_;
    const bool oldUntitled = untitled_;
    const QString chosen = Prompter::Current().SaveAsFile(this, QStringLiteral("Save As"), QString(), true);
    if (chosen.isEmpty())
        return 0;
    fileName_ = chosen;
    untitled_ = false;
    if (!Write(true)) {
        fileName_ = oldName;
        untitled_ = oldUntitled;
        return 0;
    }
    mark_->SetCaption(fileName_);
    workspace_->DocumentRenamed(*this);
    return 1;
}

int Document::SaveIfModified()
{
    if (readOnlyView_ || mle_->GetReadOnly())
        return 1;
    dirty_ = dirty_ || mle_->GetModified();
    if (!dirty_)
        return 1;
    return Save();
}

int Document::WriteEmptySelection()
{
    // Nothing to write: save the (empty) document under a name of the user's choice instead, and
    // leave its changed state as it was.
    const bool modified = mle_->GetModified();
    const bool dirty = dirty_;
    const int result = SaveAs();
    mle_->SetModified(modified);
    dirty_ = dirty;
    return result;
}

int Document::WriteToFile()
{
    const QString selected = mle_->SelectedText(MleWindow::Format::Lf);
    if (selected.isEmpty())
        return WriteEmptySelection();
    const QString chosen =
        Prompter::Current().SaveAsFile(this, QStringLiteral("Write to file"), lastWriteToName, false);
    if (chosen.isEmpty())
        return 0;
    lastWriteToName = chosen;
    int separator = 0;
    bool append = false;
    if (kiv::FileExists(LocalPath(chosen))) {
        wIni &ini = workspace_->Settings();
        separator = ini.Get(kiv::Settings::SEPARATOR);
        const int button = Prompter::Current().FileExists(this, separator);
        if (button != FileExistsForm::Append && button != FileExistsForm::Overwrite)
            return 0;
        ini.Set(kiv::Settings::SEPARATOR, separator);
        append = button == FileExistsForm::Append;
    }
    WaitPointer wait;
    const std::string bytes = (separator != 0 ? kSeparatorText : std::string()) +
                              kiv::EncodeText(selected.toStdU16String(), encoding_, lineEnd_);
    const std::string path = LocalPath(chosen);
    const int code = append ? kiv::AppendToFile(path, bytes) : kiv::WriteFileAtomically(path, bytes);
    if (code != 0) {
        Prompter::FileError(this, QStringLiteral("Error %1 writing to %2").arg(code).arg(chosen));
        return 0;
    }
    return 1;
}

void Document::closeEvent(QCloseEvent *event)
{
    if (Close())
        event->accept();
    else
        event->ignore();
}

void Document::moveEvent(QMoveEvent *event)
{
    QMdiSubWindow::moveEvent(event);
    workspace_->FrameChanged(*this);
}

void Document::resizeEvent(QResizeEvent *event)
{
    QMdiSubWindow::resizeEvent(event);
    workspace_->FrameChanged(*this);
}

void Document::showEvent(QShowEvent *event)
{
    QMdiSubWindow::showEvent(event);
    workspace_->FrameShown(*this);
}

void Document::customEvent(QEvent *event)
{
    if (!workspace_->SashEvent(*this, event))
        QMdiSubWindow::customEvent(event);
}
