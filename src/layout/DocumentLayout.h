#pragma once
// Arranges the documents on the main window's desktop (tiling in the three arrangements,
// cascading, minimizing and maximizing all of them) and runs the automatic border adjustment:
// when the user drags a document's border, the documents touching it follow.
#include "layout/DeskCoordinates.h"
#include "layout/TileLayout.h"

#include <QObject>

class Document;
class Workspace;
class QEvent;
struct SashRecord;

class DocumentLayout final : public QObject
{
  public:
    explicit DocumentLayout(Workspace &workspace);

    // Tiles in the tile mode; 0 when no document is open.
    int TileDocuments();
    // 0 horizontal, 1 vertical, 2 mixed, as stored in the settings file.
    int TileMode() const { return tileMode_; }
    void SetTileMode(int mode) { tileMode_ = mode; }
    // 0 when no document is open.
    int CascadeDocuments();
    int MinimizeAll();
    int MaximizeAll();
    // Cascade (802), Minimize all (307), Maximize all (308).
    void Arrange(int command);
    // 303-305: the tile mode and its setting, then a tiling.
    void ChooseTileMode(int command);
    // A new frame size for the document that keeps its lower left corner.
    void ResizeFrame(Document &doc, int width, int height);

    // The process-wide suspension of border adjustments; on when the program starts.
    static bool Suspended();
    static void Suspend();
    // Ends the suspension once the document has handled what is queued before it.
    static void PostRelease(Document *doc);

    // Document hooks: its frame moved or changed size; it became visible; a posted sash event
    // arrived (true when it was consumed).
    void FrameChanged(Document &doc);
    void FrameShown(Document &doc);
    bool SashEvent(Document &doc, QEvent *event);

  private:
    void AdjustNeighbours(Document &doc, const SashRecord &record);
    kiv::DeskCoordinates Desk() const;
    int DeskWidth() const;
    // Leaves the maximized state, which would keep a document filling the desktop.
    void RestoreMaximized(const QList<Document *> &docs);
    // Lets the main window's layout, the menu bar and the desktop's scroll bars take the sizes
    // that the latest moves call for.
    static void SettleGeometry();
    void PlaceAll(const QList<Document *> &normal, const QList<Document *> &minimized,
                  const kiv::TilePlan &plan);
    void FocusTop();

    Workspace &workspace_;
    int tileMode_ = 2;
};
