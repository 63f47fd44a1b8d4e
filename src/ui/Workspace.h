#pragma once
// What the subsystems use of the main window, declared beneath them so that none of them needs
// the main window itself. The main window implements it; a test may put a small stand-in in its
// place.
#include <QList>
#include <QString>

#include <string>

class Document;
class MleWindow;
class QEvent;
class QMdiArea;
class QWidget;
class StatusBar;
class wIni;
struct DocumentDefaults;

class Workspace
{
  public:
    virtual ~Workspace() = default;

    // The main window as a widget: the owner of forms and boxes, shown and hidden by remote edits.
    virtual QWidget &Window() = 0;
    virtual QMdiArea *Desktop() const = 0;
    virtual StatusBar *StatusBarWidget() const = 0;
    virtual wIni &Settings() = 0;
    // The view flags of the View menu (bit 0 horizontal scroll bars, ..., bit 3 automatic borders).
    virtual int ViewMode() const = 0;

    // Every document in creation order, the active one and the one active before it.
    virtual QList<Document *> Documents() const = 0;
    virtual Document *TopDocument() const = 0;
    virtual Document *PreviousDocument() const = 0;
    // The edit controls of those two, for the subsystems beneath the documents.
    virtual MleWindow *TopEdit() const = 0;
    virtual MleWindow *PreviousEdit() const = 0;
    // Opens a file in a new document; null (and nothing left behind) when it cannot be read.
    virtual Document *OpenDocument(const QString &path, bool readOnly) = 0;
    // Tiles the documents in the tile mode; 0 when none is open.
    virtual int TileDocuments() = 0;
    virtual bool SaveAllAndCloseDocuments() = 0;
    virtual void PostQuit() = 0;

    // The defaults of new documents, and the switches that set them (/C colours, /F font).
    virtual DocumentDefaults &Defaults() = 0;
    virtual void SetDefaultColors(const std::string &value) = 0;
    virtual void SetDefaultFont(long number) = 0;

    // A document's reports: it is going away; it took a new file name; its frame moved or changed
    // size; it became visible; a posted border event arrived (true when it was consumed).
    virtual void ForgetDocument(Document *doc) = 0;
    virtual void DocumentRenamed(Document &doc) = 0;
    virtual void FrameChanged(Document &doc) = 0;
    virtual void FrameShown(Document &doc) = 0;
    virtual bool SashEvent(Document &doc, QEvent *event) = 0;
};
