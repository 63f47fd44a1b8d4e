#include "layout/DocumentLayout.h"

#include "document/Document.h"
#include "document/SashRecord.h"
#include "edit/MleWindow.h"
#include "layout/SashAdjust.h"
#include "layout/SashEvent.h"
#include "ui/SettingsKeys.h"
#include "ui/Workspace.h"
#include "ui/wIni.h"

#include <QApplication>
#include <QMdiArea>
#include <QStyle>
#include <algorithm>

namespace
{

// No adjustment until the first tiling or the first release after start-up.
bool suspended = true;

constexpr int AutoSashFlag = 8; // VIEWMODE: automatic border adjustment

bool IsPlain(const Document &doc)
{
    return !(doc.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
}

kiv::TopLeftRect FromQt(const QRect &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QRect ToQt(const kiv::TopLeftRect &r)
{
    return {r.left, r.top, r.width, r.height};
}

// The documents in the order given, apart by state, with what the geometry needs of the minimized.
struct Split {
    explicit Split(const QList<Document *> &docs)
    {
        for (Document *doc : docs) {
            if (doc->isMinimized()) {
                minimized.append(doc);
                iconWidths.push_back(doc->width());
            } else {
                normal.append(doc);
            }
        }
        // A minimized document is a title bar: its height is the height of the icon row.
        cyIcon = minimized.isEmpty() ? 0 : minimized.first()->height();
    }
    int NormalCount() const { return static_cast<int>(normal.size()); }

    QList<Document *> normal;
    QList<Document *> minimized;
    std::vector<int> iconWidths;
    int cyIcon = 0;
};

} // namespace

DocumentLayout::DocumentLayout(Workspace &workspace) : QObject(&workspace.Window()), workspace_(workspace) {}

bool DocumentLayout::Suspended()
{
    return suspended;
}

void DocumentLayout::Suspend()
{
    suspended = true;
}

void DocumentLayout::PostRelease(Document *doc)
{
    if (doc)
        QCoreApplication::postEvent(doc, new ::SashEvent(::SashEvent::Release()));
}

// The desktop's coordinates are those of its viewport, where the documents live.
kiv::DeskCoordinates DocumentLayout::Desk() const
{
    return kiv::DeskCoordinates(workspace_.Desktop()->viewport()->height());
}

int DocumentLayout::DeskWidth() const
{
    return workspace_.Desktop()->viewport()->width();
}

void DocumentLayout::RestoreMaximized(const QList<Document *> &docs)
{
    bool any = false;
    for (Document *doc : docs)
        if (doc->isMaximized()) {
            doc->showNormal();
            any = true;
        }
    // The menu bar gives back the maximized document's buttons: the desktop takes its final size.
    if (any)
        SettleGeometry();
}

void DocumentLayout::SettleGeometry()
{
    // Layouts are redone on posted requests, and the menu bar and the desktop's scroll bars
    // follow through queued calls that may ask for another layout.
    for (int round = 0; round < 3; ++round) {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
}

void DocumentLayout::PlaceAll(const QList<Document *> &normal, const QList<Document *> &minimized,
                              const kiv::TilePlan &plan)
{
    const kiv::DeskCoordinates desk = Desk();
    for (qsizetype i = 0; i < normal.size(); ++i)
        normal[i]->setGeometry(ToQt(desk.ToTopLeft(plan.normal[static_cast<size_t>(i)])));
    for (qsizetype i = 0; i < minimized.size(); ++i) {
        const kiv::TopLeftRect at = desk.ToTopLeft(plan.minimized[static_cast<size_t>(i)]);
        minimized[i]->move(at.left, at.top);
    }
}

void DocumentLayout::FocusTop()
{
    if (Document *top = workspace_.TopDocument())
        top->Mle()->setFocus();
}

int DocumentLayout::TileDocuments()
{
    suspended = true;
    const QList<Document *> docs = workspace_.Documents();
    if (docs.isEmpty())
        return 0;
    RestoreMaximized(docs);
    const Split split(docs);
    const auto mode = static_cast<kiv::TileMode>(std::clamp(tileMode_, 0, 2));
    // A document that stuck out of the desktop gave it scroll bars, which go once the tiles are
    // in place and leave the desktop larger (and scrolled back): the tiles are then laid out
    // again over the desktop as it has become.
    QWidget *viewport = workspace_.Desktop()->viewport();
    for (int pass = 0; pass < 3; ++pass) {
        const QSize before = viewport->size();
        PlaceAll(split.normal, split.minimized,
                 kiv::TileFrames(mode, Desk().Area(DeskWidth()), split.NormalCount(), split.iconWidths,
                                 split.cyIcon));
        SettleGeometry();
        if (viewport->size() == before)
            break;
    }
    FocusTop();
    PostRelease(workspace_.TopDocument() ? workspace_.TopDocument() : docs.first());
    return 1;
}

int DocumentLayout::CascadeDocuments()
{
    QList<Document *> docs = workspace_.Documents();
    if (docs.isEmpty())
        return 0;
    // Moving every document is no border drag: the neighbours must not follow.
    suspended = true;
    RestoreMaximized(docs);
    // The top document ends in front, at the last place of the cascade.
    Document *top = workspace_.TopDocument();
    if (top && docs.removeOne(top))
        docs.append(top);
    const Split split(docs);
    const int step =
        workspace_.Desktop()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, docs.first()) +
        workspace_.Desktop()->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, docs.first());
    PlaceAll(split.normal, split.minimized,
             kiv::CascadeFrames(Desk().Area(DeskWidth()), split.NormalCount(), split.iconWidths, split.cyIcon,
                                step));
    for (Document *doc : split.normal)
        doc->raise();
    FocusTop();
    PostRelease(top ? top : docs.last());
    return 1;
}

int DocumentLayout::MinimizeAll()
{
    const QList<Document *> docs = workspace_.Documents();
    if (docs.isEmpty())
        return 0;
    // A maximized document would hand its state on to the next one the desktop activates.
    RestoreMaximized(docs);
    for (Document *doc : docs) {
        if (!doc->isVisible())
            doc->show();
        doc->showMinimized();
    }
    return 1;
}

int DocumentLayout::MaximizeAll()
{
    const QList<Document *> docs = workspace_.Documents();
    if (docs.isEmpty())
        return 0;
    // The desktop shows one maximized document at a time and hands the state on to whichever it
    // activates next: the top one is maximized last, so that it stays in front.
    Document *top = workspace_.TopDocument();
    for (Document *doc : docs)
        if (doc != top)
            doc->showMaximized();
    if (top) {
        top->showMaximized();
        workspace_.Desktop()->setActiveSubWindow(top);
        top->Mle()->setFocus();
    }
    return 1;
}

void DocumentLayout::Arrange(int command)
{
    switch (command) {
    case 307:
        MinimizeAll();
        break;
    case 308:
        MaximizeAll();
        break;
    case 802:
        CascadeDocuments();
        break;
    default:
        break;
    }
}

void DocumentLayout::ChooseTileMode(int command)
{
    // The menu's check marks follow the mode.
    tileMode_ = command - 303;
    workspace_.Settings().Set(kiv::Settings::TILEMODE, tileMode_);
    TileDocuments();
}

void DocumentLayout::ResizeFrame(Document &doc, int width, int height)
{
    const kiv::DeskCoordinates desk = Desk();
    kiv::FrameRect frame = desk.FromTopLeft(FromQt(doc.geometry()));
    frame.cx = width;
    frame.cy = height;
    doc.setGeometry(ToQt(desk.ToTopLeft(frame)));
}

// ---- the border adjustment ----

void DocumentLayout::FrameShown(Document &doc)
{
    // Changes made while the document could not be seen arrive now, all at once: they were
    // nobody's border drag.
    doc.Sash().seen = doc.geometry();
    doc.Sash().seenPlain = IsPlain(doc);
}

void DocumentLayout::FrameChanged(Document &doc)
{
    if (!doc.isVisible())
        return;
    SashRecord &record = doc.Sash();
    const QRect now = doc.geometry();
    const bool plain = IsPlain(doc);
    // A move and a resize of one change arrive as two events: the first saw the whole change.
    if (now == record.seen && plain == record.seenPlain)
        return;
    const bool capture = !suspended;
    if (capture) {
        record.before = record.seen;
        record.beforePlain = record.seenPlain;
        record.after = now;
        record.afterPlain = plain;
    }
    record.seen = now;
    record.seenPlain = plain;
    if (!capture)
        return;
    suspended = true;
    QCoreApplication::postEvent(&doc, new ::SashEvent(::SashEvent::Adjust()));
}

bool DocumentLayout::SashEvent(Document &doc, QEvent *event)
{
    if (event->type() == ::SashEvent::Adjust()) {
        if (!suspended)
            return false;
        AdjustNeighbours(doc, doc.Sash());
        PostRelease(&doc);
        return true;
    }
    if (event->type() == ::SashEvent::Release()) {
        if (!suspended)
            return false;
        suspended = false;
        return true;
    }
    return false;
}

void DocumentLayout::AdjustNeighbours(Document &doc, const SashRecord &record)
{
    if (!(workspace_.ViewMode() & AutoSashFlag))
        return;
    // Minimizing, maximizing or restoring a document is no border drag: its neighbours stay.
    if (!record.beforePlain || !record.afterPlain || !IsPlain(doc))
        return;
    const kiv::DeskCoordinates desk = Desk();
    const kiv::FrameRect before = desk.FromTopLeft(FromQt(record.before));
    const kiv::FrameRect after = desk.FromTopLeft(FromQt(record.after));
    for (Document *other : workspace_.Documents()) {
        if (other == &doc || !IsPlain(*other))
            continue;
        const kiv::FrameRect now = desk.FromTopLeft(FromQt(other->geometry()));
        const kiv::FrameRect moved = kiv::FollowBorders(now, before, after);
        if (moved != now)
            other->setGeometry(ToQt(desk.ToTopLeft(moved)));
    }
}
