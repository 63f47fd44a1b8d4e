/*
 * Turns the rows of the menu table into Qt menus and sends each chosen item to the editor as a
 * command number. Menus and actions are found again by number in two maps, which the table pass
 * fills first and the later steps depend on. When a pull-down is about to show, its number picks
 * the rules that enable its items, and field and window items are made afresh at that moment.
 * Items made at run time sit both in the number map and in a list of their own, so the two must be
 * kept in step whenever they are deleted.
 */
#include "app/MainMenu.h"

#include "app/Editor.h"
#include "app/MenuSelection.h"
#include "app/MailViewOptions.h"
#include "app/MenuTable.h"
#include "edit/DateTimeFormat.h"
#include "edit/LocaleSeparators.h"
#include "edit/MleWindow.h"
#include "platform/QtFileName.h"
#include "platform/TextFile.h"
#include "remote/PipeServer.h"
#include "ui/AcceleratorTable.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QMenu>
#include <QMenuBar>

namespace
{

// Menu texts mark the mnemonic with "~"; Qt marks it with "&".
QString MenuText(const char *text)
{
    // Literal ampersands are doubled before the tildes are turned into ampersands. In the other
    // order the mnemonic mark itself would be doubled: "~Save & exit" has to become "&Save &&
    // exit".
    QString s = QString::fromUtf8(text);
    s.replace(QLatin1Char('&'), QLatin1String("&&"));
    s.replace(QLatin1Char('~'), QLatin1Char('&'));
    return s;
}

// The items with a check mark and the state each one shows. To add one, add a row: the item is
// made checkable and its mark follows the state; its handler changes only the state.
struct CheckRule {
    int first;
    int last;
    bool (*checked)(const Editor &editor, int command);
};

// Both ends of a range are included, and the command number is passed in so that one row can serve
// a group: 304 is checked when TileMode() is 1 (304 - 303), 322 when ToolBarLocation() is 3 (322 -
// 319). Each number in a range needs an action, because the loops over these rows use the action
// without a null test.
constexpr CheckRule kCheckRules[] = {
    {302, 302, [](const Editor &e, int) { return (e.ViewMode() & 4) != 0; }},
    {303, 305, [](const Editor &e, int command) { return e.TileMode() == command - 303; }},
    {320, 320, [](const Editor &e, int) { return (e.ViewMode() & 2) != 0; }},
    {321, 324, [](const Editor &e, int command) { return e.ToolBarLocation() == command - 319; }},
    {704, 704, [](const Editor &e, int) { return e.WordWrap(); }},
    {705, 705, [](const Editor &e, int) { return (e.ViewMode() & 1) != 0; }},
    {706, 706, [](const Editor &e, int) { return (e.ViewMode() & 8) != 0; }},
    {kiv::KeySetCommand, kiv::KeySetCommand,
     [](const Editor &, int) { return kiv::ActiveKeySet() == kiv::KeySet::Common; }},
    {710, 711, [](const Editor &, int command) { return MailViewOptions::Checked(command); }},
};

} // namespace

MainMenu::MainMenu(Editor &editor) : QObject(&editor), editor_(editor)
{
    BuildMenus();
    BuildDateTimeItems();
    // The helper is a Qt child of menu 500 and goes away with it, so nothing here deletes it.
    formatSelection_ = new MenuSelection(*menus_.value(500));
    ShowKeys();
}

// The number is kept as the action's data as well as in the map, since the rebuild methods read it
// back to find the map entry. Adding a number that is already mapped replaces the entry. Deleting
// the action takes it out of the menu but not out of the map.
QAction *MainMenu::AddCommand(QMenu *menu, int number, const QString &text, QAction *before)
{
    auto *action = new QAction(text, menu);
    action->setData(number);
    action->setObjectName(QString::number(number));
    connect(action, &QAction::triggered, this, [this, number] { editor_.MenuCommand(number); });
    menu->insertAction(before, action);
    actions_.insert(number, action);
    return action;
}

void MainMenu::BuildMenus()
{
    for (const auto &entry : kiv::MenuTree()) {
        // A parent is looked up among the menus made so far, so a pull-down's row has to come
        // before the rows that name it.
        QMenu *parentMenu = entry.parent ? menus_.value(entry.parent) : nullptr;
        if (entry.number == 0) {
            QAction *sep = parentMenu->addSeparator();
            if (entry.parent == 100)
                exitSeparator_ = sep; // the last separator of File sits above Exit
            continue;
        }
        // Besides pull-downs that other rows name as parent, 401 is listed by number because its
        // items are added at run time, and multiples of 100 count even when no row lies under
        // them.
        const bool isPulldown =
            std::any_of(kiv::MenuTree().begin(), kiv::MenuTree().end(),
                        [&](const kiv::MenuEntry &e) { return e.parent == entry.number; }) ||
            entry.number == 401 || entry.number % 100 == 0;
        if (isPulldown) {
            QMenu *menu = parentMenu ? parentMenu->addMenu(MenuText(entry.text))
                                     : editor_.menuBar()->addMenu(MenuText(entry.text));
            menu->setObjectName(QString::number(entry.number));
            menu->menuAction()->setData(entry.number);
            menus_.insert(entry.number, menu);
            actions_.insert(entry.number, menu->menuAction());
            const int number = entry.number;
            // The signal comes before the menu is drawn, so items rebuilt in the handler already
            // appear in this opening.
            connect(menu, &QMenu::aboutToShow, this, [this, number] { UpdateStates(number); });
            continue;
        }
        AddCommand(parentMenu, entry.number, MenuText(entry.text));
    }
    for (const CheckRule &rule : kCheckRules)
        for (int n = rule.first; n <= rule.last; ++n)
            actions_.value(n)->setCheckable(true);
}

void MainMenu::ShowKeys()
{
    for (const auto &entry : kiv::MenuTree()) {
        QAction *action = actions_.value(entry.number);
        if (entry.number == 0 || !action || menus_.contains(entry.number))
            continue;
        const std::string key = kiv::MenuKeyText(kiv::ActiveKeySet(), entry.number);
        // Qt shows what follows a tab in the shortcut column; it does not register a shortcut. The
        // label starts from the table text each time, so the key of an earlier key set does not
        // linger.
        action->setText(key.empty() ? MenuText(entry.text)
                                    : MenuText(entry.text) + QLatin1Char('\t') + QString::fromStdString(key));
    }
}

void MainMenu::RefreshChecks()
{
    // Qt flips a checkable action by itself when it is clicked, so the mark is set again from the
    // real state. setChecked does not emit triggered, so no command is sent from here.
    for (const CheckRule &rule : kCheckRules)
        for (int n = rule.first; n <= rule.last; ++n)
            actions_.value(n)->setChecked(rule.checked(editor_, n));
    const QList<Document *> docs = editor_.Documents();
    Document *top = editor_.TopDocument();
    for (QAction *a : windowActions_) {
        // Item 806 stands for docs[2]. The window items date from the last opening of the menu, so
        // the list may have become shorter since; the size test below keeps the index inside it.
        const qsizetype index = a->data().toInt() - kiv::FirstWindowCommand;
        if (a->isCheckable())
            a->setChecked(index < docs.size() && docs[index] == top);
    }
}

void MainMenu::BuildDateTimeItems()
{
    // The labels show the date and time of start-up for the whole run.
    const std::u16string dateSep = LocaleDateSeparator().toStdU16String();
    const std::u16string timeSep = LocaleTimeSeparator().toStdU16String();
    const QDateTime now = QDateTime::currentDateTime();
    std::tm when{};
    // std::tm counts years from 1900, months from 0 and weekdays from Sunday as 0. Qt numbers
    // Sunday 7, which the remainder turns into 0.
    when.tm_year = now.date().year() - 1900;
    when.tm_mon = now.date().month() - 1;
    when.tm_mday = now.date().day();
    when.tm_wday = now.date().dayOfWeek() % 7;
    when.tm_hour = now.time().hour();
    when.tm_min = now.time().minute();
    QMenu *menu = menus_.value(401);
    for (int n = 1; n <= kiv::DateTimeFormatCount; ++n) {
        const QString label = QString::fromStdU16String(kiv::FormatDateTime(n, when, dateSep, timeSep));
        // The two-argument form of arg fills both places in one pass, so a percent sign in the
        // label is not taken for a place marker.
        QString text = QStringLiteral("&%1 - %2").arg(QString(QChar::fromLatin1(kiv::DateTimeMnemonic(n))), label);
        AddCommand(menu, kiv::FirstDateTimeCommand + n - 1, text);
        if (n == 9)
            menu->addSeparator();
    }
}

void MainMenu::RebuildRecent(const kiv::RecentFiles &recent, wIni &ini)
{
    QMenu *file = menus_.value(100);
    // The map still holds the deleted pointers after this. AddCommand overwrites those still in
    // use and the last loop removes the others, so nothing may look up a recent-file number in
    // between.
    qDeleteAll(recentActions_);
    recentActions_.clear();
    // The separator is made once, when the list first has an entry, and is then reused by later
    // rebuilds.
    if (recent.Count() > 0 && !recentSeparator_) {
        recentSeparator_ = new QAction(file);
        recentSeparator_->setSeparator(true);
        file->insertAction(exitSeparator_, recentSeparator_);
    }
    for (int n = 1; n <= recent.Count(); ++n) {
        const std::string &bytes = recent.At(n - 1);
        const QString path = kiv::FileNameToQString(bytes);
        recentActions_.append(AddCommand(
            file, kiv::FirstRecentCommand + n - 1,
            QStringLiteral("&%1 %2").arg(n).arg(QString(path).replace('&', "&&")), exitSeparator_));
        // A name that is not UTF-8 would lose bytes as text: it is stored as its bytes.
        if (kiv::IsValidUtf8(bytes))
            ini.SetString(kiv::RecentFileKey(n).c_str(), path);
        else
            ini.SetData(kiv::RecentFileKey(n).c_str(), QByteArray::fromStdString(bytes));
    }
    // With two files listed, this drops 111 and 112 from the map.
    for (int n = recent.Count() + 1; n <= kiv::RecentFiles::Slots; ++n)
        actions_.remove(kiv::FirstRecentCommand + n - 1);
}

void MainMenu::RebuildFieldItems(Document *doc)
{
    QMenu *insert = menus_.value(400);
    // The numbers are read from the actions, so the map has to be cleared before the actions are
    // deleted.
    for (QAction *a : fieldActions_)
        actions_.remove(a->data().toInt());
    qDeleteAll(fieldActions_);
    fieldActions_.clear();
    if (!doc)
        return;
    const QStringList &fields = doc->Fields();
    // The command range has room for 21 fields, 404 to 424; further ones get no item.
    for (int i = 0; i < fields.size() && i <= kiv::LastFieldCommand - kiv::FirstFieldCommand; ++i) {
        // The text is cut to 80 characters first, then at the first equals sign, so "Name=value"
        // gives "Name". Text without one is kept whole.
        QString label = fields[i].left(80);
        label =
            label.left(label.indexOf(QLatin1Char('=')) < 0 ? label.size() : label.indexOf(QLatin1Char('=')));
        label.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The first nine fields show Ctrl+1 to Ctrl+9 and the tenth Ctrl+0.
        if (i < 10)
            label += QStringLiteral("\tCtrl+%1").arg(i < 9 ? QChar('1' + i) : QChar('0'));
        fieldActions_.append(AddCommand(insert, kiv::FirstFieldCommand + i, label));
    }
}

// ---- menu states ----

void MainMenu::UpdateStates(int pulldown)
{
    // Nested pull-downs such as 401 stop here; the rules below belong to the top-level menus.
    if (pulldown % 100 != 0)
        return;
    RefreshChecks();
    Document *doc = editor_.TopDocument();
    const bool hasDoc = doc != nullptr;
    // Having no document counts as read-only, so a test of !readOnly also covers that case.
    const bool readOnly = !hasDoc || doc->Mle()->GetReadOnly();
    // Numbers without an action are skipped, which lets the loops run over ranges with gaps.
    auto enable = [this](int number, bool on) {
        if (QAction *a = actions_.value(number))
            a->setEnabled(on);
    };
    switch (pulldown) {
    case 100:
        for (int n = 103; n <= 108; ++n)
            if (n != 104)
                enable(n, hasDoc);
        // A caller waiting for the edit gets it back with Save all & exit, documents or none.
        enable(kiv::SaveAllAndExitCommand, hasDoc || kiv::RemoteMode());
        break;
    case 200: {
        // The rules of this menu go from general to particular, and later calls override earlier
        // ones, so their order matters.
        for (int n = 201; n <= 212; ++n)
            enable(n, hasDoc);
        if (!hasDoc)
            break;
        const bool selection = editor_.HasDocumentSelection();
        enable(211, true);
        for (int n = 202; n <= 207; ++n)
            enable(n, selection);
        // Item 203 is not in the list, so in a read-only document it still follows the selection.
        if (readOnly) {
            for (int n : {201, 202, 205, 206, 207, 212})
                enable(n, false);
        } else {
            // Items 205 and 206 depend on the clipboard here, replacing the selection state they
            // got from the loop above.
            const bool clipboardText = !QApplication::clipboard()->text().isEmpty();
            enable(205, clipboardText);
            enable(206, clipboardText);
            enable(201, doc->Mle()->GetUndoStatus());
        }
        enable(204, true);
        enable(209, !editor_.SearchText().isEmpty());
        break;
    }
    case 400:
        // The rebuild comes before the loop because new actions start out enabled. Without a
        // document the old items stay, but are disabled.
        if (hasDoc)
            RebuildFieldItems(doc);
        for (int n = 401; n <= kiv::LastFieldCommand; ++n)
            enable(n, !readOnly);
        break;
    case 500: {
        // This can itself select the paragraph at the cursor; formatSelection_ puts the cursor
        // back if the menu closes with no command chosen.
        const bool selection = hasDoc && formatSelection_->SelectParagraph(*doc->Mle());
        for (int n = 501; n <= 515; ++n)
            enable(n, !readOnly && selection);
        break;
    }
    case 600:
        for (int n = 601; n <= 603; ++n)
            enable(n, hasDoc);
        enable(605, editor_.HasDocumentSelection());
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

void MainMenu::RebuildWindowList()
{
    QMenu *window = menus_.value(800);
    for (QAction *a : windowActions_)
        actions_.remove(a->data().toInt());
    qDeleteAll(windowActions_);
    windowActions_.clear();
    const QList<Document *> docs = editor_.Documents();
    Document *top = editor_.TopDocument();
    for (int i = 0; i < docs.size() && i < 9; ++i) {
        // Eight documents give eight titles; nine or more give the first eight titles and the
        // "More" item, which carries no check mark.
        const bool more = i == 8 && docs.size() > 8;
        const QString text =
            more ? QStringLiteral("&9. More")
                 // The title as the document's title bar shows it, unsaved mark and all.
                 : QStringLiteral("&%1. %2").arg(i + 1).arg(docs[i]->windowTitle().replace('&', "&&"));
        QAction *action = AddCommand(window, kiv::FirstWindowCommand + i, text);
        if (!more) {
            action->setCheckable(true);
            action->setChecked(docs[i] == top);
        }
        windowActions_.append(action);
    }
}
