/*
 * Runs the main window: it keeps the documents on an MDI desktop and carries out numbered commands
 * on them. Tool bar buttons, shortcut keys and posted events all arrive at MenuCommand, which
 * finds the handler in the route table; handlers act on the top document or pass the work to
 * helpers for text, layout, printing, appearance and remote control. The current and the previous
 * document are tracked as windows are activated, and view flags and defaults are read from the
 * settings file at the start. Leaving first asks the documents and then ends the event loop
 * through PostQuit.
 */
#include "app/Editor.h"

#include "app/CommandEvent.h"
#include "app/FileDrop.h"
#include "app/MailViewOptions.h"
#include "app/MainMenu.h"
#include "app/MenuTable.h"
#include "chrome/StatusBar.h"
#include "chrome/ToolBar.h"
#include "document/Document.h"
#include "edit/DateTimeFormat.h"
#include "edit/LocaleSeparators.h"
#include "edit/MleWindow.h"
#include "edit/TextCommands.h"
#include "layout/AppearanceCommands.h"
#include "layout/DocumentLayout.h"
#include "layout/QtFonts.h"
#include "platform/DataFiles.h"
#include "platform/QtFileName.h"
#include "print/PrintCommand.h"
#include "remote/PipeServer.h"
#include "remote/RemoteControl.h"
#include "spell/SpellCheck.h"
#include "thesaurus/SynonymLookup.h"
#include "ui/AcceleratorTable.h"
#include "ui/Accelerators.h"
#include "ui/ColorTable.h"
#include "ui/Prompter.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QInputDialog>
#include <QMdiArea>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>

namespace
{

// The window that Instance() gives out: set first thing in the constructor and cleared in the
// destructor, so it is null while no editor exists.
Editor *instance = nullptr;
const QString kCaption = QStringLiteral("Kivet Editor v0.99C");

} // namespace

// Which handler carries out which command numbers. To add a command, add a row; numbers that no
// row names are ignored. Commands whose feature is not there yet go to NotBuiltYet.
const Editor::Route Editor::routes_[] = {
    {101, 101, &Editor::CmdNew},
    {102, 102, &Editor::CmdOpen},
    {103, 103, &Editor::CmdClose},
    {104, 104, &Editor::CmdView},
    {105, 105, &Editor::CmdSave},
    {106, 106, &Editor::CmdSaveAs},
    {107, 107, &Editor::CmdSaveAllAndExit},
    {108, 108, &Editor::CmdPrint},
    {109, 112, &Editor::CmdRecentFile},
    {113, 113, &Editor::CmdExit},
    {201, 201, &Editor::CmdUndo},
    {202, 202, &Editor::CmdCut},
    {203, 203, &Editor::CmdCopy},
    {204, 204, &Editor::CmdCopyAll},
    {205, 205, &Editor::CmdPaste},
    {206, 206, &Editor::CmdPasteQuoted},
    {207, 207, &Editor::CmdClear},
    {208, 208, &Editor::CmdFind},
    {209, 209, &Editor::CmdFindNext},
    {210, 210, &Editor::CmdSelectAll},
    {211, 211, &Editor::CmdWriteToFile},
    {212, 212, &Editor::CmdReadFromFile},
    {302, 302, &Editor::CmdViewToggle},
    {303, 305, &Editor::CmdTileMode},
    {307, 308, &Editor::CmdArrange},
    {320, 320, &Editor::CmdToolBarDisplay},
    {321, 324, &Editor::CmdToolBarLocation},
    {402, 402, &Editor::CmdSymbol},
    {404, 424, &Editor::CmdInsertField},
    {425, 436, &Editor::CmdInsertDateTime},
    {501, 501, &Editor::CmdTransform},
    {502, 502, &Editor::CmdParagraph},
    {503, 503, &Editor::CmdRedo},
    {511, 515, &Editor::CmdTransform},
    {602, 602, &Editor::CmdLookUpSynonyms},
    {603, 606, &Editor::CmdCheckSpelling},
    {701, 703, &Editor::CmdAppearance},
    {704, 704, &Editor::CmdWordWrap},
    {705, 706, &Editor::CmdViewToggle},
    {kiv::KeySetCommand, kiv::KeySetCommand, &Editor::CmdKeySet},
    {710, 711, &Editor::CmdMailView},
    {801, 801, &Editor::CmdTile},
    {802, 802, &Editor::CmdArrange},
    {804, 812, &Editor::CmdWindowList},
    {850, 850, &Editor::CmdNextDocument},
    {851, 852, &Editor::CmdFromPrevious},
    {853, 853, &Editor::CmdDeleteSelection},
};

Editor *Editor::Instance()
{
    return instance;
}

Editor::Editor(const QString &settingsPath) : ini_(std::make_unique<wIni>(settingsPath))
{
    instance = this;
    // In place before ReportDamage is called. It finds its window through Instance(), so instance
    // has to be set already.
    ini_->reportProblem = [](const QString &message) { Prompter::FileError(Editor::Instance(), message); };
    ini_->ReportDamage();
    // The stored caption is set before the title, because changeEvent puts the stored one back
    // whenever the two differ.
    caption_ = kCaption;
    setWindowTitle(kCaption);
    desktop_ = new QMdiArea(this);
    desktop_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    desktop_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(desktop_);
    connect(desktop_, &QMdiArea::subWindowActivated, this, &Editor::OnSubWindowActivated);

    menu_ = new MainMenu(*this);
    layout_ = new DocumentLayout(*this);
    // Recent files, read until the first missing key.
    std::array<std::string, kiv::RecentFiles::Slots> stored;
    // Keys count from 1 and slots from 0. With keys 1, 2 and 4 stored, the loop ends with a count
    // of 2 and key 4 is not read.
    int count = 0;
    while (count < kiv::RecentFiles::Slots && ini_->HasString(kiv::RecentFileKey(count + 1).c_str())) {
        // The name's bytes: a name that is not UTF-8 is stored as bytes (see MainMenu::RebuildRecent).
        stored[static_cast<size_t>(count)] =
            ini_->GetData(kiv::RecentFileKey(count + 1).c_str()).toStdString();
        ++count;
    }
    recent_.Load(stored, count);
    RebuildRecentMenu();

    placementRestored_ = ini_->RestoreWindow(this, kiv::Settings::MainSection);
    if (!placementRestored_)
        resize(800, 600);

    remote_ = new RemoteControl(*this, *layout_);
    new FileDrop(*this);
    text_ = new TextCommands(*this);
    print_ = std::make_unique<PrintCommand>(*this);
    appearance_ = std::make_unique<AppearanceCommands>(*this);
    statusBar_ = new StatusBar(this);
    setStatusBar(statusBar_);
    accelerators_ = new Accelerators(*this, *ini_, [this](int command) { MenuCommand(command); });
    // ReadSettings uses the layout, text commands, status bar, accelerators and menu, so all of
    // them must exist by now. The tool bar comes last because its place and visibility are taken
    // from the settings just read.
    ReadSettings();
    BuildToolBar();
}

Editor::~Editor()
{
    // Documents go first, while the main window they report to still exists.
    for (Document *doc : Documents())
        delete doc;
    // Another editor may have been created since; its entry must stay.
    if (instance == this)
        instance = nullptr;
}

void Editor::ReadSettings()
{
    using namespace kiv;
    toolBarLocation_ = ini_->Get(Settings::TBLOC);
    viewMode_ = ini_->Get(Settings::VIEWMODE);
    statusBar_->setVisible(viewMode_ & 4);
    defaults_.textColor = ini_->Get(Settings::FCOLOR);
    defaults_.backgroundColor = ini_->Get(Settings::BCOLOR);
    defaults_.wordWrap = ini_->Get(Settings::WWRAP) != 0;
    layout_->SetTileMode(ini_->Get(Settings::TILEMODE));
    defaults_.tabStop = ini_->Get(Settings::TABS);
    // A font record that is missing or cannot be read falls back to standard font 0.
    if (!FontFromStoredRecord(ini_->GetData(Settings::WFONT), defaults_.font))
        defaults_.font = FontForStandard(kiv::StandardFontFor(0));
    applyToSelected_ = false;
    text_->SetWrapAt(ini_->Get(Settings::WRAPAT));
    text_->SetIndent(ini_->Get(Settings::INDENT));
    accelerators_->Load();
    // Follows Load, so that the menu shows the keys just loaded.
    menu_->ShowKeys();
    MailViewOptions::Start(*ini_);
    // Last, since the check marks are drawn from the state read above.
    menu_->RefreshChecks();
}

// Changes the defaults in memory only: neither the settings file nor an open document is touched
// here.
void Editor::SetDefaultColors(const std::string &value)
{
    const kiv::ColorPair pair = kiv::ColorsFromSwitch(value);
    defaults_.textColor = pair.text;
    defaults_.backgroundColor = pair.background;
}

void Editor::SetDefaultFont(long number)
{
    defaults_.font = FontForStandard(kiv::StandardFontFor(number));
}

// ---- documents ----

// The desktop's current document, also while the main window is hidden or inactive (remote commands).
Document *Editor::TopDocument() const
{
    return qobject_cast<Document *>(desktop_->currentSubWindow());
}

// Each call builds a new list, so a caller may close or delete documents while going through it.
// The order of creation is also what the window list and Next document count by, so it does not
// shift as windows are activated.
QList<Document *> Editor::Documents() const
{
    QList<Document *> docs;
    for (QMdiSubWindow *w : desktop_->subWindowList(QMdiArea::CreationOrder))
        if (auto *doc = qobject_cast<Document *>(w))
            docs.append(doc);
    return docs;
}

// Null when no document is current; callers have to check.
MleWindow *Editor::TopEdit() const
{
    Document *doc = TopDocument();
    return doc ? doc->Mle() : nullptr;
}

MleWindow *Editor::PreviousEdit() const
{
    return previous_ ? previous_->Mle() : nullptr;
}

// Takes a document out of the editor's records, so that PreviousEdit and CmdDeleteSelection no
// longer find it.
void Editor::ForgetDocument(Document *doc)
{
    // The documents left behind move nobody until they are tiled again.
    DocumentLayout::Suspend();
    if (current_ == doc)
        current_ = nullptr;
    if (previous_ == doc)
        previous_ = nullptr;
}

Document *Editor::NewDocument()
{
    return Document::CreateUntitled(this, viewMode_ & 1);
}

Document *Editor::OpenDocument(const QString &path, bool readOnly)
{
    Document *doc = Document::Open(this, path, readOnly, viewMode_ & 1);
    // An empty file name after Open marks a failure: the half-made window is deleted and the
    // caller gets null.
    if (doc->FileName().isEmpty()) {
        delete doc;
        return nullptr;
    }
    return doc;
}

void Editor::OnSubWindowActivated(QMdiSubWindow *window)
{
    // The window is null when the desktop loses its active one. current_ and previous_ then keep
    // their values, so coming back to the same document does not count as a change.
    auto *doc = qobject_cast<Document *>(window);
    if (!doc) {
        RefreshCaption(nullptr);
        // The hint is for an empty desktop only; in remote mode it names the key of Save all &
        // exit, otherwise it is empty.
        if (Documents().isEmpty())
            statusBar_->ShowNoDocument(kiv::RemoteMode()
                                           ? QString::fromStdString(kiv::MenuKeyText(
                                                 kiv::ActiveKeySet(), kiv::SaveAllAndExitCommand))
                                           : QString());
        return;
    }
    RefreshCaption(doc);
    // Going from A to B makes A the previous document. Activating B again changes nothing; without
    // this test B would become its own predecessor.
    if (current_ != doc) {
        previous_ = current_;
        current_ = doc;
    }
}

// After a save under a new name the caption must follow, and the new name joins the recent files.
void Editor::DocumentRenamed(Document &doc)
{
    RefreshCaption(&doc);
    AddRecentFile(doc.FileName());
}

void Editor::FrameChanged(Document &doc)
{
    layout_->FrameChanged(doc);
}

void Editor::FrameShown(Document &doc)
{
    layout_->FrameShown(doc);
}

bool Editor::SashEvent(Document &doc, QEvent *event)
{
    return layout_->SashEvent(doc, event);
}

int Editor::TileMode() const
{
    return layout_->TileMode();
}

void Editor::SetTileMode(int mode)
{
    layout_->SetTileMode(mode);
}

// This and the next two give references to values kept in the text commands, so assigning to the
// result changes the stored value itself.
QString &Editor::SearchText()
{
    return text_->SearchText();
}

QString &Editor::ReplaceText()
{
    return text_->ReplaceText();
}

bool &Editor::CaseSensitive()
{
    return text_->CaseSensitive();
}

int Editor::WrapAt() const
{
    return text_->WrapAt();
}

void Editor::SetWrapAt(int width)
{
    text_->SetWrapAt(width);
}

int Editor::Indent() const
{
    return text_->Indent();
}

void Editor::SetIndent(int indent)
{
    text_->SetIndent(indent);
}

// caption_ is updated first: setting the title raises a change event, and changeEvent would
// restore the old caption otherwise.
void Editor::RefreshCaption(Document *active)
{
    caption_ = active ? kCaption + QStringLiteral(" - ") + active->Caption() : kCaption;
    setWindowTitle(caption_);
}

void Editor::changeEvent(QEvent *event)
{
    // The desktop adds a maximized document's title to the caption on its own; ours stands.
    if (event->type() == QEvent::WindowTitleChange && windowTitle() != caption_)
        setWindowTitle(caption_);
    if (event->type() == QEvent::WindowStateChange)
        StoreWindowPlacement();
    QMainWindow::changeEvent(event);
}

void Editor::ActivateDocument(Document *doc)
{
    // A minimized document is opened up first, so that its text can be seen when it takes the
    // focus.
    if (doc->isMinimized())
        doc->showNormal();
    desktop_->setActiveSubWindow(doc);
    doc->Mle()->setFocus();
}

// ---- recent files ----

void Editor::AddRecentFile(const QString &path)
{
    // Stored absolute, so that the entry still opens after a start in another directory.
    recent_.Add(kiv::AbsolutePath(kiv::FileNameFromQString(path)));
    RebuildRecentMenu();
}

void Editor::PromoteRecentFile(int slot)
{
    recent_.Promote(slot);
    RebuildRecentMenu();
}

void Editor::RebuildRecentMenu()
{
    menu_->RebuildRecent(recent_, *ini_);
}

void Editor::RebuildFieldItems()
{
    menu_->RebuildFieldItems(TopDocument());
}

bool Editor::HasDocumentSelection() const
{
    Document *doc = TopDocument();
    if (!doc)
        return false;
    // Equal ends mean that there is only a cursor and nothing is selected.
    const auto [a, b] = doc->Mle()->GetSelection();
    return a != b;
}

void Editor::MenuAction(int pulldown)
{
    menu_->UpdateStates(pulldown);
}

QAction *Editor::Action(int command) const
{
    return menu_->Action(command);
}

QMenu *Editor::Menu(int number) const
{
    return menu_->Menu(number);
}

void Editor::ShowWindowListDialog()
{
    // Row i of the dialog stands for docs[i], so this list must stay as it is until the choice has
    // been read.
    const QList<Document *> docs = Documents();
    QStringList captions;
    for (Document *d : docs)
        captions << d->Caption();
    QInputDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Windows"));
    dialog.setLabelText(QStringLiteral("Window:"));
    dialog.setComboBoxEditable(false);
    // The combo box belongs to QInputDialog itself, which is why it is searched for below only
    // after the items have been set.
    dialog.setComboBoxItems(captions);
    // Two documents may have the same name: the choice is the row, never the text.
    auto *rows = dialog.findChild<QComboBox *>();
    if (!rows)
        return;
    // indexOf gives -1 when no document is current; the first row is chosen then.
    rows->setCurrentIndex(std::max(0, static_cast<int>(docs.indexOf(TopDocument()))));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int chosen = rows->currentIndex();
    // A document closed while the list was open is no longer offered.
    if (chosen >= 0 && chosen < docs.size() && Documents().contains(docs[chosen]))
        ActivateDocument(docs[chosen]);
}

// ---- dispatch ----

void Editor::MenuCommand(int command)
{
    // A watcher that returns true has taken the command: no handler runs and the check marks are
    // not refreshed.
    if (commandWatcher && commandWatcher(command))
        return;
    // A file still coming in is completed before anything reads or changes its text.
    if (Document *doc = TopDocument(); doc && kiv::UsesDocumentText(command))
        doc->Mle()->FinishLoading();
    // The first row whose range holds the number wins, and the handler receives the number itself:
    // 805 falls in 804 to 812 and reaches CmdWindowList as 805. The menu is used again after the
    // handler returns, so a handler must not destroy the editor; the exit commands only queue the
    // end.
    for (const Route &r : routes_)
        if (command >= r.first && command <= r.last) {
            (this->*r.handler)(command);
            // Handlers change only the state; the check marks follow it, also where Qt has
            // already flipped the mark of the item that was chosen.
            menu_->RefreshChecks();
            return;
        }
}

void Editor::NotBuiltYet(int) {}

void Editor::CmdRedo(int) {}

void Editor::CmdUndo(int)
{
    if (Document *doc = TopDocument())
        doc->Mle()->Undo();
}

void Editor::CmdCut(int)
{
    Document *doc = TopDocument();
    if (!doc)
        return;
    // A read-only text is copied, never cut.
    if (doc->Mle()->GetReadOnly())
        doc->Mle()->CopySelection();
    else
        doc->Mle()->CutSelection();
    doc->Mle()->setFocus();
}

void Editor::CmdCopy(int)
{
    if (Document *doc = TopDocument()) {
        doc->Mle()->CopySelection();
        doc->Mle()->setFocus();
    }
}

// Copies by selecting everything for a moment. The user's selection is read first and put back
// afterwards, and updates are off in between so that the change does not show.
void Editor::CmdCopyAll(int)
{
    Document *doc = TopDocument();
    if (!doc)
        return;
    MleWindow *mle = doc->Mle();
    mle->DisableUpdate();
    const auto [first, last] = mle->GetSelection();
    mle->SetSelection(0, mle->GetNumChars());
    mle->CopySelection();
    mle->SetSelection(first, last);
    mle->EnableUpdate();
}

void Editor::CmdPaste(int)
{
    Document *doc = TopDocument();
    if (!doc)
        return;
    // A read-only text takes no paste, but still gets the focus back.
    if (!doc->Mle()->GetReadOnly())
        doc->Mle()->PasteSelection();
    doc->Mle()->setFocus();
}

void Editor::CmdClear(int)
{
    if (Document *doc = TopDocument())
        doc->Mle()->ClearSelection();
}

void Editor::CmdSelectAll(int)
{
    if (Document *doc = TopDocument())
        doc->Mle()->SetSelection(0, doc->Mle()->GetNumChars());
}

void Editor::CmdWriteToFile(int)
{
    Document *doc = TopDocument();
    if (!doc)
        return;
    const auto [first, last] = doc->Mle()->GetSelection();
    // Without a selection the user is asked, and No and Cancel both end the command. On Yes the
    // whole text is selected before the document is told to write.
    if (first == last) {
        if (Prompter::Current().Ask(this, QStringLiteral("No Text Selected"),
                                    QStringLiteral("No text selected.  Write the entire file?"),
                                    Prompter::Buttons::YesNoCancel,
                                    Prompter::Icon::Question) != Prompter::Answer::Yes)
            return;
        doc->Mle()->SetSelection(0, doc->Mle()->GetNumChars());
    }
    doc->WriteToFile();
}

void Editor::CmdReadFromFile(int)
{
    Document *doc = TopDocument();
    // Checked before the dialog, so that nobody picks a file for a text that cannot take it.
    if (!doc || doc->Mle()->GetReadOnly())
        return;
    const QStringList files = Prompter::Current().OpenFiles(this, QStringLiteral("Read from file"), false);
    if (!files.isEmpty())
        doc->InsertFile(files.first());
}

void Editor::StoreViewMode()
{
    ini_->Set(kiv::Settings::VIEWMODE, viewMode_);
}

// Each toggle flips its flag of VIEWMODE: 4 the status bar, 1 bottom scroll bars for documents
// opened from now on, 8 automatic border adjustment.
void Editor::CmdViewToggle(int command)
{
    // The exclusive or flips one flag and leaves the others: 5 becomes 1 when the status bar is
    // hidden and 5 again when it is shown. An unknown number returns before anything is stored.
    switch (command) {
    case 302:
        // Positions are still tracked while the bar is hidden; it shows the current one again.
        viewMode_ ^= 4;
        statusBar_->setVisible(viewMode_ & 4);
        break;
    case 705:
        viewMode_ ^= 1;
        break;
    case 706:
        viewMode_ ^= 8;
        break;
    default:
        return;
    }
    StoreViewMode();
}

// A new bar at the current location, shown when the Display item says so.
void Editor::BuildToolBar()
{
    delete toolBar_;
    // Buttons go through MenuCommand like other commands, so the watcher, the loading check and
    // the refresh of the marks apply to them too.
    toolBar_ = new ToolBar(
        *this, toolBarLocation_, [this](int command) { MenuCommand(command); },
        [this](int id) { statusBar_->ShowHint(id); });
    toolBar_->setVisible(viewMode_ & 2);
}

void Editor::CmdToolBarDisplay(int)
{
    viewMode_ ^= 2;
    toolBar_->setVisible(viewMode_ & 2);
    StoreViewMode();
}

// The bar is built again even at the location it has; while hidden it stays hidden.
void Editor::CmdToolBarLocation(int command)
{
    // Commands 321 to 324 become locations 2 to 5. The member is set before the bar is built,
    // because BuildToolBar reads it.
    toolBarLocation_ = command - 319;
    ini_->Set(kiv::Settings::TBLOC, toolBarLocation_);
    BuildToolBar();
}

void Editor::CmdWordWrap(int)
{
    // Flips the default and then gives every open document that same value, so documents that
    // differed before agree afterwards.
    defaults_.wordWrap = !defaults_.wordWrap;
    for (Document *doc : Documents())
        doc->Mle()->SetWrap(defaults_.wordWrap);
    ini_->Set(kiv::Settings::WWRAP, defaults_.wordWrap ? 1 : 0);
}

void Editor::CmdMailView(int command)
{
    MailViewOptions::Toggle(command, *ini_);
}

void Editor::CmdNextDocument(int)
{
    const QList<Document *> docs = Documents();
    const qsizetype at = docs.indexOf(TopDocument());
    // No current document, which also covers an empty list and so keeps the remainder below from
    // dividing by zero. Of three documents the last, at 2, is followed by (2 + 1) % 3 = 0, the
    // first.
    if (at < 0)
        return;
    ActivateDocument(docs[(at + 1) % docs.size()]);
}

void Editor::CmdPasteQuoted(int)
{
    text_->PasteQuoted();
}

void Editor::CmdFind(int)
{
    text_->Find();
}

void Editor::CmdFindNext(int)
{
    text_->FindNext();
}

void Editor::CmdSymbol(int)
{
    text_->InsertSymbol();
}

void Editor::CmdInsertField(int command)
{
    if (Document *doc = TopDocument())
        text_->InsertField(doc->Fields(), command - kiv::FirstFieldCommand);
}

void Editor::CmdInsertDateTime(int command)
{
    // Date and time formats count from 1, while the fields above count from 0.
    text_->InsertDateTime(command - kiv::FirstDateTimeCommand + 1);
}

// 501 is operation 0 (Remove CR's); 511-515 are operations 10-14.
void Editor::CmdTransform(int command)
{
    text_->TransformSelection(command == 501 ? 0 : command - 501);
}

void Editor::CmdCheckSpelling(int command)
{
    SpellCheck::CheckSpelling(*this, command);
}

// 701 Colors, 702 Font, 703 Tabstops.
void Editor::CmdAppearance(int command)
{
    if (command == 701)
        appearance_->Colors();
    else if (command == 702)
        appearance_->Font();
    else
        appearance_->TabStops();
}

void Editor::CmdPrint(int)
{
    print_->Print();
}

void Editor::CmdParagraph(int)
{
    text_->Paragraph();
}

void Editor::CmdFromPrevious(int command)
{
    text_->CopyFromPrevious(command == 852);
}

void Editor::CmdLookUpSynonyms(int)
{
    SynonymLookup::LookUpSynonyms(*this);
}

// Options > Common keys switches between the two key sets at once.
void Editor::CmdKeySet(int)
{
    // The keys are switched before ShowKeys, so that the menu shows the new set.
    accelerators_->Choose(kiv::ActiveKeySet() == kiv::KeySet::Common ? kiv::KeySet::Classic
                                                                     : kiv::KeySet::Common);
    menu_->ShowKeys();
}

void Editor::CmdDeleteSelection(int)
{
    Document *doc = TopDocument();
    // Does nothing unless another document was active before this one and the text may be changed.
    if (doc && previous_ && !doc->Mle()->GetReadOnly())
        doc->Mle()->ClearSelection();
}

void Editor::CmdNew(int)
{
    NewDocument();
}

void Editor::OpenDialog(bool readOnly)
{
    const QStringList files =
        Prompter::Current().OpenFiles(this, readOnly ? QStringLiteral("View") : QStringLiteral("Open"), true);
    for (const QString &file : files) {
        if (!OpenDocument(file, readOnly))
            break; // the remaining files are not opened
        // Reached only after the file has opened, so a name that failed does not enter the recent
        // files.
        AddRecentFile(file);
    }
}

void Editor::CmdOpen(int)
{
    OpenDialog(false);
}

void Editor::CmdView(int)
{
    OpenDialog(true);
}

void Editor::CmdClose(int)
{
    // The document is deleted only once Close has agreed; a refusal leaves it as it is.
    if (Document *doc = TopDocument(); doc && doc->Close())
        delete doc;
}

void Editor::CmdSave(int)
{
    if (Document *doc = TopDocument())
        doc->Save();
}

void Editor::CmdSaveAs(int)
{
    if (Document *doc = TopDocument())
        doc->SaveAs();
}

void Editor::CmdRecentFile(int command)
{
    const int slot = command - kiv::FirstRecentCommand;
    // The number may name a slot that holds no file yet; it is ignored.
    if (slot >= recent_.Count())
        return;
    // Opened before the promotion, which reorders the list: afterwards the slot could hold another
    // file.
    OpenDocument(kiv::FileNameToQString(recent_.At(slot)), false);
    PromoteRecentFile(slot);
}

// Asks in order of creation and stops at the first refusal, so later documents are not asked.
// Nothing is deleted here; the destructor does that.
bool Editor::CloseAllDocuments()
{
    for (Document *doc : Documents())
        if (!doc->Close())
            return false;
    return true;
}

bool Editor::SaveAllAndCloseDocuments()
{
    for (Document *doc : Documents())
        if (!doc->SaveIfModified() || !doc->Close())
            return false;
    // A separate loop, run only when every document has been saved and closed. A refusal halfway
    // therefore leaves all the document objects alive.
    for (Document *doc : Documents())
        delete doc;
    return true;
}

void Editor::PostQuit()
{
    // The exit is queued, so the running command can still finish and refresh the menu before the
    // loop ends.
    quitPosted_ = true;
    // Ends the message loop without asking the windows again.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void Editor::CmdExit(int)
{
    // In remote mode Exit turns into Save all & exit. It is posted, so this command ends first and
    // 107 then comes back through customEvent and MenuCommand.
    if (kiv::RemoteMode()) {
        PostCommand(107);
        return;
    }
    if (!Documents().isEmpty() && !CloseAllDocuments())
        return;
    PostQuit();
}

void Editor::CmdSaveAllAndExit(int)
{
    // In remote mode the remote control takes over the whole exit, and no quit is posted from
    // here.
    if (kiv::RemoteMode()) {
        remote_->SaveAllAndExit();
        return;
    }
    if (!Documents().isEmpty() && !SaveAllAndCloseDocuments())
        return;
    PostQuit();
}

void Editor::CmdTileMode(int command)
{
    layout_->ChooseTileMode(command);
}

void Editor::CmdTile(int)
{
    TileDocuments();
}

void Editor::CmdArrange(int command)
{
    layout_->Arrange(command);
}

int Editor::TileDocuments()
{
    return layout_->TileDocuments();
}

void Editor::StartPipe()
{
    remote_->StartPipe();
}

void Editor::PostCommand(int command)
{
    // Qt takes ownership of a posted event and deletes it after delivery, so it must be created
    // with new.
    QCoreApplication::postEvent(this, new CommandEvent(command));
}

void Editor::customEvent(QEvent *event)
{
    // The cast is valid only for this type, so the type is tested first.
    if (event->type() == CommandEvent::EventType())
        MenuCommand(static_cast<CommandEvent *>(event)->Command());
}

void Editor::CmdWindowList(int command)
{
    const QList<Document *> docs = Documents();
    const int index = command - kiv::FirstWindowCommand;
    // With nine documents or more the ninth item is "9. More": it opens the list of all of them.
    if (command == kiv::MoreWindowsCommand &&
        docs.size() > kiv::MoreWindowsCommand - kiv::FirstWindowCommand) {
        ShowWindowListDialog();
        return;
    }
    // A number beyond the last document is ignored.
    if (index < docs.size())
        ActivateDocument(docs[index]);
}

// ---- frame ----

void Editor::closeEvent(QCloseEvent *event)
{
    // One refusal keeps the window open. Otherwise the quit is posted as well, so the program ends
    // and does not merely lose its window.
    if (CloseAllDocuments()) {
        event->accept();
        PostQuit();
    } else {
        event->ignore();
    }
}

void Editor::StoreWindowPlacement()
{
    // A minimized or hidden window has no placement worth restoring; this also skips moves and
    // resizes that happen before the window is first shown.
    if (isMinimized() || !isVisible())
        return;
    ini_->SaveWindow(this, kiv::Settings::MainSection);
}

void Editor::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    StoreWindowPlacement();
}

void Editor::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    StoreWindowPlacement();
}
