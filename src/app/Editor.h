#pragma once
// The main window: menus, accelerators, status bar, the desktop holding the documents, the
// defaults every new document takes, and the dispatch of command numbers.
#include "app/RecentFiles.h"
#include "document/Document.h"
#include "ui/DocumentDefaults.h"
#include "ui/Workspace.h"
#include "ui/wIni.h"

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
class Accelerators;

class Editor final : public QMainWindow, public Workspace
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

    // What the subsystems use of the main window.
    QWidget &Window() override { return *this; }
    QMdiArea *Desktop() const override { return desktop_; }
    StatusBar *StatusBarWidget() const override { return statusBar_; }
    wIni &Settings() override { return *ini_; }
    int ViewMode() const override { return viewMode_; }
    QList<Document *> Documents() const override;
    Document *TopDocument() const override;
    Document *PreviousDocument() const override { return previous_; }
    MleWindow *TopEdit() const override;
    MleWindow *PreviousEdit() const override;
    Document *OpenDocument(const QString &path, bool readOnly) override;
    int TileDocuments() override;
    bool SaveAllAndCloseDocuments() override;
    void PostQuit() override;
    DocumentDefaults &Defaults() override { return defaults_; }
    void SetDefaultColors(const std::string &value) override;
    void SetDefaultFont(long number) override;
    void ForgetDocument(Document *doc) override;
    void DocumentRenamed(Document &doc) override;
    void FrameChanged(Document &doc) override;
    void FrameShown(Document &doc) override;
    bool SashEvent(Document &doc, QEvent *event) override;

    ToolBar *ToolBarWidget() const { return toolBar_; }
    Document *CurrentDocument() const { return current_; }
    Document *NewDocument();

    int TextColor() const { return defaults_.textColor; }
    int BackgroundColor() const { return defaults_.backgroundColor; }
    const QFont &DocumentFont() const { return defaults_.font; }
    int TabStop() const { return defaults_.tabStop; }
    bool WordWrap() const { return defaults_.wordWrap; }
    int TileMode() const;
    int ToolBarLocation() const { return toolBarLocation_; }
    // The defaults the appearance commands choose: colour values, a font, a tab stop in pixels.
    void SetDefaultColorValues(int text, int background)
    {
        defaults_.textColor = text;
        defaults_.backgroundColor = background;
    }
    void SetDocumentFont(const QFont &font) { defaults_.font = font; }
    void SetTabStop(int pixels) { defaults_.tabStop = pixels; }

    void AddRecentFile(const QString &path);
    void PromoteRecentFile(int slot);
    void RebuildRecentMenu();
    void RebuildFieldItems();
    const kiv::RecentFiles &RecentFileList() const { return recent_; }
    // The main window's caption with the active document's caption after " - ".
    void RefreshCaption(Document *active);

    DocumentLayout &Layout() { return *layout_; }
    // Serves the command pipe (/P).
    void StartPipe();
    // Carries out a command after the current one has ended.
    void PostCommand(int command);
    void SetTileMode(int mode);
    RemoteControl &Remote() { return *remote_; }
    PrintCommand &Printing() { return *print_; }

    // The search state and the paragraph settings, kept by the text commands.
    QString &SearchText();
    QString &ReplaceText();
    bool &CaseSensitive();
    int WrapAt() const;
    void SetWrapAt(int width);
    int Indent() const;
    void SetIndent(int indent);
    bool CloseAllDocuments();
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
    void CmdMailView(int command);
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
    void CmdKeySet(int);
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
    Accelerators *accelerators_ = nullptr;
    ToolBar *toolBar_ = nullptr;

    QString caption_;
    DocumentDefaults defaults_;
    int viewMode_ = 15;
    int toolBarLocation_ = 2;
    bool applyToSelected_ = false;
    QPointer<Document> current_;
    QPointer<Document> previous_;
    kiv::RecentFiles recent_;
    bool quitPosted_ = false;
    bool placementRestored_ = false;
};
