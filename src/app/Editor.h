#pragma once
// The main window: menus, accelerators, status bar, the desktop holding the documents, the
// defaults every new document takes, and the dispatch of command numbers.
#include "app/RecentFiles.h"
#include "app/wIni.h"
#include "document/Document.h"

#include <QFont>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <functional>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;
class StatusBar;
class ToolBar;
class RemoteControl;
class TextCommands;
class MainMenu;
class DocumentLayout;
class PrintCommand;
class AppearanceCommands;

class Editor final : public QMainWindow
{
    Q_OBJECT
  public:
    explicit Editor(const QString &settingsPath);
    ~Editor() override;

    // The one main window of the process, or null before it exists.
    static Editor *Instance();

    // Carries out a command number from a menu, an accelerator or a button.
    void MenuCommand(int command);
    // Sees every command number before it is carried out; answering true keeps it from running.
    // Lets tests follow keys and items to the commands they reach.
    std::function<bool(int command)> commandWatcher;

    QMdiArea *Desktop() const { return desktop_; }
    StatusBar *StatusBarWidget() const { return statusBar_; }
    ToolBar *ToolBarWidget() const { return toolBar_; }
    wIni &Settings() { return *ini_; }
    Document *TopDocument() const;
    // Every document in creation order.
    QList<Document *> Documents() const;
    Document *CurrentDocument() const { return current_; }
    Document *PreviousDocument() const { return previous_; }
    void ForgetDocument(Document *doc);

    Document *NewDocument();
    // Opens a file in a new document; null (and nothing left behind) when it cannot be read.
    Document *OpenDocument(const QString &path, bool readOnly);

    int TextColor() const { return textColor_; }
    int BackgroundColor() const { return backgroundColor_; }
    const QFont &DocumentFont() const { return documentFont_; }
    int TabStop() const { return tabStop_; }
    bool WordWrap() const { return wordWrap_; }
    int ViewMode() const { return viewMode_; }
    int TileMode() const { return tileMode_; }
    int ToolBarLocation() const { return toolBarLocation_; }
    void SetDefaultColors(const std::string &value);
    void SetDefaultFont(long number);
    // The defaults the appearance commands choose: colour values, a font, a tab stop in pixels.
    void SetDefaultColorValues(int text, int background)
    {
        textColor_ = text;
        backgroundColor_ = background;
    }
    void SetDocumentFont(const QFont &font) { documentFont_ = font; }
    void SetTabStop(int pixels) { tabStop_ = pixels; }

    void AddRecentFile(const QString &path);
    void PromoteRecentFile(int slot);
    void RebuildRecentMenu();
    void RebuildFieldItems();
    const kiv::RecentFiles &RecentFileList() const { return recent_; }
    // The main window's caption with the active document's caption after " - ".
    void RefreshCaption(Document *active);

    // Tiles the documents in the tile mode; 0 when none is open.
    int TileDocuments();
    DocumentLayout &Layout() { return *layout_; }
    // Serves the command pipe (/P).
    void StartPipe();
    // Carries out a command after the current one has ended.
    void PostCommand(int command);
    void SetTileMode(int mode) { tileMode_ = mode; }
    RemoteControl &Remote() { return *remote_; }
    PrintCommand &Printing() { return *print_; }

    // The search state and the paragraph settings that the text commands share.
    QString &SearchText() { return searchText_; }
    QString &ReplaceText() { return replaceText_; }
    bool &CaseSensitive() { return caseSensitive_; }
    int WrapAt() const { return wrapAt_; }
    void SetWrapAt(int width) { wrapAt_ = width; }
    int Indent() const { return indent_; }
    void SetIndent(int indent) { indent_ = indent; }
    bool CloseAllDocuments();
    bool SaveAllAndCloseDocuments();
    void PostQuit();
    bool QuitPosted() const { return quitPosted_; }

    // The menu action of a command number (null when the menus hold none).
    QAction *Action(int command) const;
    QMenu *Menu(int number) const;
    // Whether the top document has a selection.
    bool HasDocumentSelection() const;
    // Runs the state rules of a pull-down, as when it opens.
    void MenuAction(int pulldown);

  protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    void customEvent(QEvent *event) override;

  private:
    void InstallAccelerators();
    void ReadSettings();
    void StoreWindowPlacement();
    void OnSubWindowActivated(QMdiSubWindow *window);
    void ShowWindowListDialog();
    void ActivateDocument(Document *doc);
    void OpenDialog(bool readOnly);

    // Command handlers, reached through the dispatch table.
    void CmdNew(int);
    void CmdOpen(int);
    void CmdClose(int);
    void CmdView(int);
    void CmdSave(int);
    void CmdSaveAs(int);
    void CmdSaveAllAndExit(int);
    void CmdRecentFile(int command);
    void CmdExit(int);
    void CmdTileMode(int command);
    void CmdTile(int);
    void CmdArrange(int command);
    void CmdWindowList(int command);
    void CmdRedo(int);
    void CmdUndo(int);
    void CmdCut(int);
    void CmdCopy(int);
    void CmdCopyAll(int);
    void CmdPaste(int);
    void CmdClear(int);
    void CmdSelectAll(int);
    void CmdWriteToFile(int);
    void CmdReadFromFile(int);
    void CmdViewToggle(int command);
    void CmdWordWrap(int);
    void CmdNextDocument(int);
    void CmdDeleteSelection(int);
    void CmdPasteQuoted(int);
    void CmdFind(int);
    void CmdFindNext(int);
    void CmdSymbol(int);
    void CmdInsertField(int command);
    void CmdInsertDateTime(int command);
    void CmdTransform(int command);
    void CmdParagraph(int);
    void CmdCheckSpelling(int command);
    void CmdPrint(int);
    void CmdAppearance(int command);
    void CmdFromPrevious(int command);
    void CmdToolBarDisplay(int);
    void CmdToolBarLocation(int command);
    void BuildToolBar();
    void CmdLookUpSynonyms(int);
    void NotBuiltYet(int);
    void StoreViewMode();

    struct Route {
        int first;
        int last;
        void (Editor::*handler)(int);
    };
    static const Route routes_[];

    std::unique_ptr<wIni> ini_;
    RemoteControl *remote_ = nullptr;
    TextCommands *text_ = nullptr;
    MainMenu *menu_ = nullptr;
    DocumentLayout *layout_ = nullptr;
    std::unique_ptr<PrintCommand> print_;
    std::unique_ptr<AppearanceCommands> appearance_;
    QMdiArea *desktop_ = nullptr;
    StatusBar *statusBar_ = nullptr;
    ToolBar *toolBar_ = nullptr;

    QString caption_;
    int textColor_ = 0;
    int backgroundColor_ = 0;
    QFont documentFont_;
    int tabStop_ = 64;
    QString searchText_;
    QString replaceText_;
    bool caseSensitive_ = false;
    bool wordWrap_ = true;
    int tileMode_ = 2;
    int viewMode_ = 15;
    int toolBarLocation_ = 2;
    int wrapAt_ = 78;
    int indent_ = 4;
    bool applyToSelected_ = false;
    QPointer<Document> current_;
    QPointer<Document> previous_;
    kiv::RecentFiles recent_;
    bool quitPosted_ = false;
    bool placementRestored_ = false;
};
