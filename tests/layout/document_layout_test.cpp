#include "EditorFixture.h"
#include "layout/DocumentLayout.h"
#include "layout/SashEvent.h"
#include "ui/SettingsKeys.h"

#include <QMdiArea>
#include <QScrollBar>
#include <QTest>
#include <functional>

namespace
{

// Records the sash events each document receives, in the order they arrive.
class SashSpy final : public QObject
{
  public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == SashEvent::Adjust())
            seen.append(watched->objectName() + ":adjust");
        else if (event->type() == SashEvent::Release())
            seen.append(watched->objectName() + ":release");
        return false;
    }
    QStringList seen;
};

class DocumentLayoutTest : public EditorFixture
{
  protected:
    void SetUp() override
    {
        // Every test is a fresh start of the program: adjustments suspended.
        DocumentLayout::Suspend();
        EditorFixture::SetUp();
    }

    QList<Document *> OpenThree()
    {
        QList<Document *> docs;
        for (const char *name : {"a", "b", "c"}) {
            Document *doc = Open(QString::fromLatin1(name) + ".txt", name);
            doc->setObjectName(QString::fromLatin1(name));
            doc->installEventFilter(&spy);
            docs.append(doc);
        }
        return docs;
    }
    void Trigger(int command)
    {
        editor->Action(command)->trigger();
        QApplication::processEvents();
    }
    // Minimize all and Maximize all have no menu item: the tool bar's buttons send them.
    void Button(int command)
    {
        editor->MenuCommand(command);
        QApplication::processEvents();
    }
    QSize Area() const { return editor->Desktop()->viewport()->size(); }

    // A border drag ends in one change of the frame, when the button is let go: the frame's
    // edges move by the given amounts (Qt's directions: down and right are positive).
    void Drag(Document *doc, int left, int top, int right, int bottom)
    {
        doc->setGeometry(doc->geometry().adjusted(left, top, right, bottom));
        // The adjustment posts the release: the loop runs until both have come through.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    void DragBottom(Document *doc, int dy) { Drag(doc, 0, 0, 0, dy); }

    SashSpy spy;
};

TEST_F(DocumentLayoutTest, HorizontalTilesAreFullWidthStripsInOpeningOrder)
{
    const QList<Document *> docs = OpenThree();
    ASSERT_TRUE(docs[2]->isMaximized()); // documents open maximized
    Trigger(303);
    const int w = Area().width();
    const int h = Area().height() / 3;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(docs[i]->geometry(), QRect(0, i * h, w, h)) << i;
        EXPECT_FALSE(docs[i]->isMaximized()) << i;
    }
    EXPECT_TRUE(editor->Action(303)->isChecked());
    EXPECT_FALSE(editor->Action(305)->isChecked());
    EXPECT_EQ(editor->Settings().Get(kiv::Settings::TILEMODE), 0);
    EXPECT_EQ(QApplication::focusWidget(), docs[2]->Mle()); // the top document keeps the keyboard

    Trigger(304);
    const int cw = Area().width() / 3;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(docs[i]->geometry(), QRect(i * cw, 0, cw, Area().height())) << i;
    EXPECT_FALSE(editor->Action(303)->isChecked());
    EXPECT_TRUE(editor->Action(304)->isChecked());
    EXPECT_EQ(editor->Settings().Get(kiv::Settings::TILEMODE), 1);

    // Mixed: two columns, the third document alone across the bottom row.
    Trigger(305);
    const int half = Area().height() / 2;
    EXPECT_EQ(docs[0]->geometry(), QRect(0, 0, Area().width() / 2, half));
    EXPECT_EQ(docs[1]->geometry(), QRect(Area().width() / 2, 0, Area().width() / 2, half));
    EXPECT_EQ(docs[2]->geometry(), QRect(0, half, Area().width(), half));

    // The mode survives a restart, and Tile (801) uses it.
    Restart();
    EXPECT_EQ(editor->TileMode(), 2);
    EXPECT_TRUE(editor->Action(305)->isChecked());
}

TEST_F(DocumentLayoutTest, MinimizedDocumentsGetAStripAtTheBottom)
{
    const QList<Document *> docs = OpenThree();
    Trigger(303);
    docs[1]->showMinimized();
    QApplication::processEvents();
    Trigger(801);
    const int strip = docs[1]->height() * 5 / 3;
    const int h = (Area().height() - strip) / 2;
    EXPECT_EQ(docs[0]->geometry(), QRect(0, 0, Area().width(), h));
    EXPECT_EQ(docs[2]->geometry(), QRect(0, h, Area().width(), h));
    EXPECT_TRUE(docs[1]->isMinimized());
    EXPECT_EQ(docs[1]->geometry().bottomLeft(), QPoint(0, Area().height() - 1));
}

TEST_F(DocumentLayoutTest, TilingADocumentThatSticksOutCoversTheWholeDesktop)
{
    // A document dragged partly out of the desktop, which then shows scroll bars.
    const struct {
        const char *how;
        std::function<void(const QList<Document *> &)> before;
    } cases[] = {
        {"dragged out",
         [](const QList<Document *> &docs) { docs[1]->move(docs[1]->pos() + QPoint(300, 200)); }},
    };
    for (const auto &c : cases) {
        const QList<Document *> docs = OpenThree();
        Trigger(304);
        c.before(docs);
        QApplication::processEvents();
        for (int mode : {303, 304}) {
            Trigger(mode);
            EXPECT_FALSE(editor->Desktop()->horizontalScrollBar()->isVisible()) << c.how;
            EXPECT_FALSE(editor->Desktop()->verticalScrollBar()->isVisible()) << c.how;
            // The tiles reach the desktop's edges, as a second tiling leaves them.
            const QRect last = docs[2]->geometry();
            if (mode == 303) {
                EXPECT_EQ(last.right(), Area().width() - 1) << c.how;
                EXPECT_GE(last.bottom(), Area().height() - 3) << c.how;
            } else {
                EXPECT_GE(last.right(), Area().width() - 3) << c.how;
                EXPECT_EQ(last.bottom(), Area().height() - 1) << c.how;
            }
            QList<QRect> first;
            for (Document *doc : docs)
                first.append(doc->geometry());
            Trigger(mode);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(docs[i]->geometry(), first[i]) << c.how << " " << i;
        }
        for (Document *doc : docs)
            doc->close();
        QApplication::processEvents();
    }
}

TEST_F(DocumentLayoutTest, TilingWhenEveryDocumentIsMinimizedOnlyLinesThemUp)
{
    const QList<Document *> docs = OpenThree();
    for (int mode : {303, 304}) {
        Button(307);
        for (Document *doc : docs)
            ASSERT_TRUE(doc->isMinimized());
        Trigger(mode);
        int x = 0;
        for (Document *doc : docs) {
            EXPECT_TRUE(doc->isMinimized());
            EXPECT_EQ(doc->geometry().bottomLeft(), QPoint(x, Area().height() - 1)) << mode;
            x += doc->width();
        }
    }
}

TEST_F(DocumentLayoutTest, CascadeAndMaximizeAll)
{
    Trigger(802); // nothing open: nothing happens
    const QList<Document *> docs = OpenThree();
    editor->Desktop()->setActiveSubWindow(docs[1]);
    Trigger(802);
    // The top document ends in front at the last place; all have one size, each a step further.
    const QList<Document *> order = {docs[0], docs[2], docs[1]};
    const QPoint step = order[1]->pos() - order[0]->pos();
    EXPECT_GT(step.x(), 0);
    EXPECT_EQ(step.x(), step.y());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(order[i]->isMaximized());
        EXPECT_EQ(order[i]->pos(), order[0]->pos() + i * step) << i;
        EXPECT_EQ(order[i]->size(), order[0]->size()) << i;
    }
    EXPECT_EQ(order[0]->pos(), QPoint(0, 0));
    EXPECT_EQ(order[2]->geometry().bottomRight(), QPoint(Area().width() - 1, Area().height() - 1));
    EXPECT_EQ(editor->TopDocument(), docs[1]);
    EXPECT_EQ(QApplication::focusWidget(), docs[1]->Mle());

    // Maximize all: the top document fills the desktop, and so does each one brought to the top.
    Button(308);
    EXPECT_EQ(editor->TopDocument(), docs[1]);
    EXPECT_EQ(QApplication::focusWidget(), docs[1]->Mle());
    for (int i = 0; i < 3; ++i) {
        editor->MenuAction(800); // the Window menu opens and lists the documents
        Trigger(804 + i);
        EXPECT_TRUE(docs[i]->isMaximized()) << i;
        EXPECT_EQ(docs[i]->geometry().size(), Area()) << i;
    }

    // Tiling after Maximize all leaves no strip of the desktop uncovered.
    Trigger(303);
    const int h = Area().height() / 3;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(docs[i]->isMaximized()) << i;
        EXPECT_EQ(docs[i]->geometry(), QRect(0, i * h, Area().width(), h)) << i;
    }
    EXPECT_EQ(docs[2]->geometry().bottom() + 1, Area().height() - Area().height() % 3);
}

TEST_F(DocumentLayoutTest, DraggedBorderTakesTheNeighbourAlongAfterATiling)
{
    const QList<Document *> docs = OpenThree();
    // Just started: nothing follows a drag until the documents have been tiled once.
    for (Document *doc : docs)
        doc->showNormal();
    docs[0]->setGeometry(0, 0, 300, 100);
    docs[1]->setGeometry(0, 100, 300, 100);
    QApplication::processEvents();
    DragBottom(docs[0], 30);
    EXPECT_EQ(docs[0]->height(), 130);
    EXPECT_EQ(docs[1]->geometry(), QRect(0, 100, 300, 100));
    EXPECT_TRUE(spy.seen.isEmpty());

    Trigger(303);
    spy.seen.clear();
    const int h = Area().height() / 3;
    DragBottom(docs[0], 30);
    EXPECT_EQ(docs[0]->geometry(), QRect(0, 0, Area().width(), h + 30));
    EXPECT_EQ(docs[1]->geometry(), QRect(0, h + 30, Area().width(), h - 30));
    EXPECT_EQ(docs[2]->geometry(), QRect(0, 2 * h, Area().width(), h));
    EXPECT_EQ(spy.seen, QStringList({"a:adjust", "a:release"}));
    EXPECT_FALSE(DocumentLayout::Suspended());

    // Dragging the top document's top border moves nobody: nothing touches it.
    spy.seen.clear();
    Drag(docs[1], 0, -10, 0, 0);
    EXPECT_EQ(docs[1]->geometry(), QRect(0, h + 20, Area().width(), h - 20));
    EXPECT_EQ(docs[0]->geometry(), QRect(0, 0, Area().width(), h + 20));
    EXPECT_EQ(docs[2]->geometry(), QRect(0, 2 * h, Area().width(), h));
}

TEST_F(DocumentLayoutTest, AfterAClosedDocumentNothingFollowsUntilTheNextTiling)
{
    QList<Document *> docs = OpenThree();
    Trigger(304);
    editor->Desktop()->setActiveSubWindow(docs[2]);
    Trigger(103); // Close the top document
    ASSERT_EQ(editor->Documents().size(), 2);
    EXPECT_TRUE(DocumentLayout::Suspended());
    const QRect right = docs[1]->geometry();
    Drag(docs[0], 0, 0, 20, 0);
    EXPECT_EQ(docs[1]->geometry(), right);

    Trigger(801);
    const int cw = Area().width() / 2;
    Drag(docs[0], 0, 0, 20, 0);
    EXPECT_EQ(docs[0]->geometry(), QRect(0, 0, cw + 20, Area().height()));
    EXPECT_EQ(docs[1]->geometry(), QRect(cw + 20, 0, cw - 20, Area().height()));
}

TEST_F(DocumentLayoutTest, WithAutoSashingOffTheHandshakeStillRunsButNobodyMoves)
{
    const QList<Document *> docs = OpenThree();
    Trigger(706);
    EXPECT_EQ(editor->ViewMode() & 8, 0);
    Trigger(303);
    const QRect b = docs[1]->geometry();
    spy.seen.clear();
    DragBottom(docs[0], 30);
    EXPECT_EQ(docs[1]->geometry(), b);
    EXPECT_EQ(spy.seen, QStringList({"a:adjust", "a:release"}));
    EXPECT_FALSE(DocumentLayout::Suspended());
}

TEST_F(DocumentLayoutTest, MovingAndMinimizingMoveNobody)
{
    const QList<Document *> docs = OpenThree();
    Trigger(303);
    const QRect a = docs[0]->geometry();
    const QRect c = docs[2]->geometry();
    // A move by the title bar keeps the size.
    Drag(docs[1], 0, 40, 0, 40);
    EXPECT_EQ(docs[0]->geometry(), a);
    EXPECT_EQ(docs[2]->geometry(), c);
    docs[1]->showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(docs[0]->geometry(), a);
    EXPECT_EQ(docs[2]->geometry(), c);
}

} // namespace
