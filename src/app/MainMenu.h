#pragma once
// The main window's menu bar, built from the menu table, with the items it rebuilds as the
// program runs (recent files, field items, the window list) and the rules that enable, disable
// and check items when a pull-down opens.
#include "app/RecentFiles.h"

#include <QList>
#include <QMap>
#include <QObject>

class Document;
class Editor;
class QAction;
class QMenu;
class wIni;

class MenuSelection;

class MainMenu final : public QObject
{
    Q_OBJECT
  public:
    explicit MainMenu(Editor &editor);

    // The menu action of a command number (null when the menus hold none).
    QAction *Action(int command) const { return actions_.value(command); }
    QMenu *Menu(int number) const { return menus_.value(number); }

    // The recent-file items between the two separators of the File menu, stored as DOC1..DOCn.
    void RebuildRecent(const kiv::RecentFiles &recent, wIni &ini);
    // The Insert menu's field items of the document (none without one).
    void RebuildFieldItems(Document *doc);
    // The state rules of a pull-down, run when it opens.
    void UpdateStates(int pulldown);
    // Sets every check mark from the state it shows: the view flags, the tile mode, word wrap, the
    // tool bar's place and the top document. Runs after every command and when a pull-down opens.
    void RefreshChecks();
    // Puts the keys of the key set in force beside the items.
    void ShowKeys();

  private:
    // An item that sends its command number to the main window; before null: at the end.
    QAction *AddCommand(QMenu *menu, int number, const QString &text, QAction *before = nullptr);
    void BuildMenus();
    void BuildDateTimeItems();
    void RebuildWindowList();

    Editor &editor_;
    QMap<int, QAction *> actions_;
    QMap<int, QMenu *> menus_;
    QAction *recentSeparator_ = nullptr;
    QAction *exitSeparator_ = nullptr;
    QList<QAction *> recentActions_;
    QList<QAction *> fieldActions_;
    QList<QAction *> windowActions_;
    MenuSelection *formatSelection_ = nullptr;
};
