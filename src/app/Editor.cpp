#include "app/Editor.h"

#include "app/AcceleratorTable.h"
#include "app/CommandEvent.h"
#include "app/MenuTable.h"
#include "app/Prompter.h"
#include "chrome/StatusBar.h"
#include "document/Document.h"
#include "edit/DateTimeFormat.h"
#include "edit/LocaleSeparators.h"
#include "edit/MleWindow.h"
#include "edit/TextCommands.h"
#include "layout/ColorTable.h"
#include "layout/QtFonts.h"
#include "remote/PipeServer.h"
#include "remote/RemoteControl.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QInputDialog>
#include <QMdiArea>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>

namespace
{

Editor *instance = nullptr;
const QString kCaption = QStringLiteral("Kivet Editor v0.99C");

// Menu texts mark the mnemonic with "~"; Qt marks it with "&".
QString MenuText(const char *text)
{
    QString s = QString::fromUtf8(text);
    s.replace(QLatin1Char('&'), QLatin1String("&&"));
    s.replace(QLatin1Char('~'), QLatin1Char('&'));
    return s;
}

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
    {108, 108, &Editor::NotBuiltYet},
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
    {307, 308, &Editor::NotBuiltYet},
    {320, 324, &Editor::NotBuiltYet},
    {402, 402, &Editor::CmdSymbol},
    {404, 424, &Editor::CmdInsertField},
    {425, 436, &Editor::CmdInsertDateTime},
    {501, 501, &Editor::CmdTransform},
    {502, 502, &Editor::CmdParagraph},
    {503, 503, &Editor::CmdRedo},
    {511, 515, &Editor::CmdTransform},
    {602, 606, &Editor::NotBuiltYet},
    {701, 703, &Editor::NotBuiltYet},
    {704, 704, &Editor::CmdWordWrap},
    {705, 706, &Editor::CmdViewToggle},
    {801, 801, &Editor::CmdTile},
    {802, 802, &Editor::NotBuiltYet},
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
    ini_->reportWriteFailure = [](const QString &message) {
        Prompter::FileError(Editor::Instance(), message);
    };
    caption_ = kCaption;
    setWindowTitle(kCaption);
    desktop_ = new QMdiArea(this);
    desktop_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    desktop_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(desktop_);
    connect(desktop_, &QMdiArea::subWindowActivated, this, &Editor::OnSubWindowActivated);

    BuildMenus();
    // Recent files, read until the first missing key.
    std::array<std::string, kiv::RecentFiles::Slots> stored;
    int count = 0;
    while (count < kiv::RecentFiles::Slots && ini_->HasString(kiv::RecentFileKey(count + 1).c_str())) {
        stored[static_cast<size_t>(count)] =
            ini_->GetString(kiv::RecentFileKey(count + 1).c_str()).toStdString();
        ++count;
    }
    recent_.Load(stored, count);
    RebuildRecentMenu();
    BuildDateTimeItems();

    placementRestored_ = ini_->RestoreWindow(this, kiv::Settings::MainSection);
    if (!placementRestored_)
        resize(800, 600);

    remote_ = new RemoteControl(*this);
    text_ = new TextCommands(*this);
    statusBar_ = new StatusBar(this);
    setStatusBar(statusBar_);
    ReadSettings();
    InstallAccelerators();
}

Editor::~Editor()
{
    // Documents go first, while the main window they report to still exists.
    for (Document *doc : Documents())
        delete doc;
    if (instance == this)
        instance = nullptr;
}

void Editor::BuildMenus()
{
    for (const auto &entry : kiv::MenuTree()) {
        QMenu *parentMenu = entry.parent ? menus_.value(entry.parent) : nullptr;
        if (entry.number == 0) {
            QAction *sep = parentMenu->addSeparator();
            if (entry.parent == 100)
                exitSeparator_ = sep; // the last separator of File sits above Exit
            continue;
        }
        const bool isPulldown =
            std::any_of(kiv::MenuTree().begin(), kiv::MenuTree().end(),
                        [&](const kiv::MenuEntry &e) { return e.parent == entry.number; }) ||
            entry.number == 401 || entry.number % 100 == 0;
        if (isPulldown) {
            QMenu *menu = parentMenu ? parentMenu->addMenu(MenuText(entry.text))
                                     : menuBar()->addMenu(MenuText(entry.text));
            menu->setObjectName(QString::number(entry.number));
            menu->menuAction()->setData(entry.number);
            menus_.insert(entry.number, menu);
            actions_.insert(entry.number, menu->menuAction());
            const int number = entry.number;
            connect(menu, &QMenu::aboutToShow, this, [this, number] { MenuAction(number); });
            continue;
        }
        QAction *action = parentMenu->addAction(MenuText(entry.text));
        action->setData(entry.number);
        action->setObjectName(QString::number(entry.number));
        const int number = entry.number;
        connect(action, &QAction::triggered, this, [this, number] { MenuCommand(number); });
        actions_.insert(entry.number, action);
    }
    for (int n : {302, 303, 304, 305, 320, 321, 322, 323, 324, 704, 705, 706})
        actions_.value(n)->setCheckable(true);
}

void Editor::BuildDateTimeItems()
{
    // The labels show the date and time of start-up for the whole run.
    const std::u16string dateSep = LocaleDateSeparator().toStdU16String();
    const std::u16string timeSep = LocaleTimeSeparator().toStdU16String();
    const QDateTime now = QDateTime::currentDateTime();
    std::tm when{};
    when.tm_year = now.date().year() - 1900;
    when.tm_mon = now.date().month() - 1;
    when.tm_mday = now.date().day();
    when.tm_wday = now.date().dayOfWeek() % 7;
    when.tm_hour = now.time().hour();
    when.tm_min = now.time().minute();
    QMenu *menu = menus_.value(401);
    for (int n = 1; n <= kiv::DateTimeFormatCount; ++n) {
        const QString label = QString::fromStdU16String(kiv::FormatDateTime(n, when, dateSep, timeSep));
        QString text = QStringLiteral("&%1 - %2").arg(n).arg(label);
        QAction *action = menu->addAction(text);
        const int number = kiv::FirstDateTimeCommand + n - 1;
        action->setData(number);
        action->setObjectName(QString::number(number));
        connect(action, &QAction::triggered, this, [this, number] { MenuCommand(number); });
        actions_.insert(number, action);
        if (n == 9)
            menu->addSeparator();
    }
}

void Editor::InstallAccelerators()
{
    for (const auto &a : kiv::AcceleratorTable()) {
        auto *shortcut = new QShortcut(
            QKeySequence::fromString(QString::fromLatin1(a.key), QKeySequence::PortableText), this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        const int command = a.command;
        connect(shortcut, &QShortcut::activated, this, [this, command] { MenuCommand(command); });
    }
}

void Editor::ReadSettings()
{
    using namespace kiv;
    toolBarLocation_ = ini_->Get(Settings::TBLOC);
    viewMode_ = ini_->Get(Settings::VIEWMODE);
    if (QAction *a = actions_.value(319 + toolBarLocation_))
        a->setChecked(true);
    actions_.value(302)->setChecked(viewMode_ & 4);
    statusBar_->setVisible(viewMode_ & 4);
    actions_.value(320)->setChecked(viewMode_ & 2);
    textColor_ = ini_->Get(Settings::FCOLOR);
    backgroundColor_ = ini_->Get(Settings::BCOLOR);
    wordWrap_ = ini_->Get(Settings::WWRAP) != 0;
    actions_.value(704)->setChecked(wordWrap_);
    tileMode_ = ini_->Get(Settings::TILEMODE);
    if (QAction *a = actions_.value(303 + tileMode_))
        a->setChecked(true);
    tabStop_ = ini_->Get(Settings::TABS);
    if (!FontFromStoredRecord(ini_->GetData(Settings::WFONT), documentFont_))
        documentFont_ = FontForStandard(kiv::StandardFontFor(0));
    actions_.value(705)->setChecked(viewMode_ & 1);
    actions_.value(706)->setChecked(viewMode_ & 8);
    applyToSelected_ = false;
    printOptions_ = ini_->GetData(Settings::POPTIONS);
    wrapAt_ = ini_->Get(Settings::WRAPAT);
    indent_ = ini_->Get(Settings::INDENT);
}

void Editor::SetDefaultColors(const std::string &value)
{
    const kiv::ColorPair pair = kiv::ColorsFromSwitch(value);
    textColor_ = pair.text;
    backgroundColor_ = pair.background;
}

void Editor::SetDefaultFont(long number)
{
    documentFont_ = FontForStandard(kiv::StandardFontFor(number));
}

// ---- documents ----

// The desktop's current document, also while the main window is hidden or inactive (remote commands).
Document *Editor::TopDocument() const
{
    return qobject_cast<Document *>(desktop_->currentSubWindow());
}

QList<Document *> Editor::Documents() const
{
    QList<Document *> docs;
    for (QMdiSubWindow *w : desktop_->subWindowList(QMdiArea::CreationOrder))
        if (auto *doc = qobject_cast<Document *>(w))
            docs.append(doc);
    return docs;
}

void Editor::ForgetDocument(Document *doc)
{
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
    if (doc->FileName().isEmpty()) {
        delete doc;
        return nullptr;
    }
    return doc;
}

void Editor::OnSubWindowActivated(QMdiSubWindow *window)
{
    auto *doc = qobject_cast<Document *>(window);
    if (!doc) {
        RefreshCaption(nullptr);
        return;
    }
    RefreshCaption(doc);
    if (current_ != doc) {
        previous_ = current_;
        current_ = doc;
    }
}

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
    QMainWindow::changeEvent(event);
}

void Editor::ActivateDocument(Document *doc)
{
    if (doc->isMinimized())
        doc->showNormal();
    desktop_->setActiveSubWindow(doc);
    doc->Mle()->setFocus();
}

// ---- recent files ----

void Editor::AddRecentFile(const QString &path)
{
    recent_.Add(path.toStdString());
    RebuildRecentMenu();
}

void Editor::PromoteRecentFile(int slot)
{
    recent_.Promote(slot);
    RebuildRecentMenu();
}

void Editor::RebuildRecentMenu()
{
    QMenu *file = menus_.value(100);
    qDeleteAll(recentActions_);
    recentActions_.clear();
    if (recent_.Count() > 0 && !recentSeparator_) {
        recentSeparator_ = new QAction(this);
        recentSeparator_->setSeparator(true);
        file->insertAction(exitSeparator_, recentSeparator_);
    }
    for (int n = 1; n <= recent_.Count(); ++n) {
        const QString path = QString::fromStdString(recent_.At(n - 1));
        auto *action =
            new QAction(QStringLiteral("&%1 %2").arg(n).arg(QString(path).replace('&', "&&")), file);
        const int number = kiv::FirstRecentCommand + n - 1;
        action->setData(number);
        action->setObjectName(QString::number(number));
        connect(action, &QAction::triggered, this, [this, number] { MenuCommand(number); });
        file->insertAction(exitSeparator_, action);
        recentActions_.append(action);
        actions_.insert(number, action);
        ini_->SetString(kiv::RecentFileKey(n).c_str(), path);
    }
    for (int n = recent_.Count() + 1; n <= kiv::RecentFiles::Slots; ++n)
        actions_.remove(kiv::FirstRecentCommand + n - 1);
}

void Editor::RebuildFieldItems()
{
    QMenu *insert = menus_.value(400);
    for (QAction *a : fieldActions_)
        actions_.remove(a->data().toInt());
    qDeleteAll(fieldActions_);
    fieldActions_.clear();
    Document *doc = TopDocument();
    if (!doc)
        return;
    const QStringList &fields = doc->Fields();
    for (int i = 0; i < fields.size() && i <= kiv::LastFieldCommand - kiv::FirstFieldCommand; ++i) {
        QString label = fields[i].left(80);
        label =
            label.left(label.indexOf(QLatin1Char('=')) < 0 ? label.size() : label.indexOf(QLatin1Char('=')));
        label.replace(QLatin1Char('&'), QLatin1String("&&"));
        if (i < 10)
            label += QStringLiteral("\tCtrl+%1").arg(i < 9 ? QChar('1' + i) : QChar('0'));
        auto *action = new QAction(label, insert);
        const int number = kiv::FirstFieldCommand + i;
        action->setData(number);
        action->setObjectName(QString::number(number));
        connect(action, &QAction::triggered, this, [this, number] { MenuCommand(number); });
        insert->addAction(action);
        fieldActions_.append(action);
        actions_.insert(number, action);
    }
}

// ---- menu states ----

bool Editor::HasDocumentSelection() const
{
    Document *doc = TopDocument();
    if (!doc)
        return false;
    const auto [a, b] = doc->Mle()->GetSelection();
    return a != b;
}

void Editor::MenuAction(int pulldown)
{
    if (pulldown % 100 != 0)
        return;
    Document *doc = TopDocument();
    const bool hasDoc = doc != nullptr;
    const bool readOnly = !hasDoc || doc->Mle()->GetReadOnly();
    auto enable = [this](int number, bool on) {
        if (QAction *a = actions_.value(number))
            a->setEnabled(on);
    };
    switch (pulldown) {
    case 100:
        for (int n = 103; n <= 108; ++n)
            if (n != 104)
                enable(n, hasDoc);
        break;
    case 200: {
        for (int n = 201; n <= 212; ++n)
            enable(n, hasDoc);
        if (!hasDoc)
            break;
        const bool selection = HasDocumentSelection();
        enable(211, true);
        for (int n = 202; n <= 207; ++n)
            enable(n, selection);
        if (readOnly) {
            for (int n : {201, 202, 205, 206, 207, 212})
                enable(n, false);
        } else {
            const bool clipboardText = !QApplication::clipboard()->text().isEmpty();
            enable(205, clipboardText);
            enable(206, clipboardText);
            enable(201, doc->Mle()->GetUndoStatus());
        }
        enable(204, true);
        enable(209, !searchText_.isEmpty());
        break;
    }
    case 400:
        if (hasDoc)
            RebuildFieldItems();
        for (int n = 401; n <= kiv::LastFieldCommand; ++n)
            enable(n, !readOnly);
        break;
    case 500: {
        bool selection = HasDocumentSelection();
        if (hasDoc && !selection)
            selection = doc->Mle()->SelectParagraph();
        for (int n = 501; n <= 515; ++n)
            enable(n, !readOnly && selection);
        break;
    }
    case 600:
        for (int n = 601; n <= 603; ++n)
            enable(n, hasDoc);
        enable(605, HasDocumentSelection());
        break;
    case 800:
        enable(801, hasDoc);
        enable(802, hasDoc);
        RebuildWindowList();
        break;
    default:
        break;
    }
}

void Editor::RebuildWindowList()
{
    QMenu *window = menus_.value(800);
    for (QAction *a : windowActions_)
        actions_.remove(a->data().toInt());
    qDeleteAll(windowActions_);
    windowActions_.clear();
    const QList<Document *> docs = Documents();
    Document *top = TopDocument();
    for (int i = 0; i < docs.size() && i < 9; ++i) {
        const bool more = i == 8 && docs.size() > 8;
        const QString text =
            more ? QStringLiteral("&9. More")
                 : QStringLiteral("&%1. %2").arg(i + 1).arg(docs[i]->Caption().replace('&', "&&"));
        auto *action = new QAction(text, window);
        const int number = kiv::FirstWindowCommand + i;
        action->setData(number);
        action->setObjectName(QString::number(number));
        if (!more) {
            action->setCheckable(true);
            action->setChecked(docs[i] == top);
        }
        connect(action, &QAction::triggered, this, [this, number] { MenuCommand(number); });
        window->addAction(action);
        windowActions_.append(action);
        actions_.insert(number, action);
    }
}

void Editor::ShowWindowListDialog()
{
    const QList<Document *> docs = Documents();
    QStringList captions;
    for (Document *d : docs)
        captions << d->Caption();
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(this, QStringLiteral("Windows"), QStringLiteral("Window:"), captions,
                              std::max(0, static_cast<int>(docs.indexOf(TopDocument()))), false, &ok);
    if (ok && captions.indexOf(chosen) >= 0)
        ActivateDocument(docs[captions.indexOf(chosen)]);
}

// ---- dispatch ----

void Editor::MenuCommand(int command)
{
    for (const Route &r : routes_)
        if (command >= r.first && command <= r.last) {
            (this->*r.handler)(command);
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

void Editor::CmdViewToggle(int command)
{
    QAction *item = actions_.value(command);
    item->setChecked(!item->isChecked());
    switch (command) {
    case 302:
        // Positions are still tracked while the bar is hidden; it shows the current one again.
        statusBar_->setVisible(item->isChecked());
        viewMode_ = item->isChecked() ? viewMode_ | 4 : viewMode_ & ~4;
        break;
    case 705:
        viewMode_ = item->isChecked() ? viewMode_ | 1 : viewMode_ & ~1;
        break;
    case 706:
        viewMode_ ^= 8;
        break;
    default:
        return;
    }
    StoreViewMode();
}

void Editor::CmdWordWrap(int)
{
    wordWrap_ = !wordWrap_;
    for (Document *doc : Documents())
        doc->Mle()->SetWrap(wordWrap_);
    actions_.value(704)->setChecked(wordWrap_);
    ini_->Set(kiv::Settings::WWRAP, wordWrap_ ? 1 : 0);
}

void Editor::CmdNextDocument(int)
{
    const QList<Document *> docs = Documents();
    const qsizetype at = docs.indexOf(TopDocument());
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
    text_->InsertField(command - kiv::FirstFieldCommand);
}

void Editor::CmdInsertDateTime(int command)
{
    text_->InsertDateTime(command - kiv::FirstDateTimeCommand + 1);
}

// 501 is operation 0 (Remove CR's); 511-515 are operations 10-14.
void Editor::CmdTransform(int command)
{
    text_->TransformSelection(command == 501 ? 0 : command - 501);
}

void Editor::CmdParagraph(int)
{
    text_->Paragraph();
}

void Editor::CmdFromPrevious(int command)
{
    text_->CopyFromPrevious(command == 852);
}

void Editor::CmdDeleteSelection(int)
{
    Document *doc = TopDocument();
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
    if (slot >= recent_.Count())
        return;
    OpenDocument(QString::fromStdString(recent_.At(slot)), false);
    PromoteRecentFile(slot);
}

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
    for (Document *doc : Documents())
        delete doc;
    return true;
}

void Editor::PostQuit()
{
    quitPosted_ = true;
    // Ends the message loop without asking the windows again.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void Editor::CmdExit(int)
{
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
    actions_.value(303 + tileMode_)->setChecked(false);
    tileMode_ = command - 303;
    actions_.value(command)->setChecked(true);
    ini_->Set(kiv::Settings::TILEMODE, tileMode_);
    TileDocuments();
}

void Editor::CmdTile(int)
{
    TileDocuments();
}

void Editor::TileDocuments()
{
    // The arrangements of the tile modes come with the layout work; until then nothing moves.
}

void Editor::StartPipe()
{
    remote_->StartPipe();
}

void Editor::PostCommand(int command)
{
    QCoreApplication::postEvent(this, new CommandEvent(command));
}

void Editor::customEvent(QEvent *event)
{
    if (event->type() == CommandEvent::EventType())
        MenuCommand(static_cast<CommandEvent *>(event)->Command());
}

void Editor::CmdWindowList(int command)
{
    const QList<Document *> docs = Documents();
    const int index = command - kiv::FirstWindowCommand;
    if (command == kiv::MoreWindowsCommand && docs.size() > 9) {
        ShowWindowListDialog();
        return;
    }
    if (index < docs.size())
        ActivateDocument(docs[index]);
}

// ---- frame ----

void Editor::closeEvent(QCloseEvent *event)
{
    if (CloseAllDocuments()) {
        event->accept();
        PostQuit();
    } else {
        event->ignore();
    }
}

void Editor::StoreWindowPlacement()
{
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
