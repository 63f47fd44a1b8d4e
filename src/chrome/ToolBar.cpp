#include "chrome/ToolBar.h"

#include "chrome/HintTable.h"
#include "chrome/ToolBarTable.h"
#include "ui/ColorTable.h"

#include <QEvent>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>

namespace
{
// The bar's geometry has its origin at the lower left, y upwards; Qt's at the top left. This is
// the one place where a button's position crosses over.
QPoint ButtonTopLeft(kiv::ToolPoint origin, int barHeight)
{
    return {origin.x, barHeight - origin.y - kiv::ToolButtonSize};
}

QColor IndexColor(int32_t index)
{
    return QColor(QRgb(kiv::ColorIndexToRgb(index)));
}

Qt::ToolBarArea AreaOf(int location)
{
    switch (static_cast<kiv::ToolBarLocation>(location)) {
    case kiv::ToolBarLocation::Left:
        return Qt::LeftToolBarArea;
    case kiv::ToolBarLocation::Right:
        return Qt::RightToolBarArea;
    case kiv::ToolBarLocation::Bottom:
        return Qt::BottomToolBarArea;
    default:
        return Qt::TopToolBarArea;
    }
}
} // namespace

ToolBar::ToolBar(QMainWindow &frame, int location, Report command, Report pointer)
    : QToolBar(&frame), location_(location), pointer_(std::move(pointer))
{
    setObjectName(QString::number(kiv::ToolBarId));
    setMovable(false);
    setFloatable(false);
    setAllowedAreas(AreaOf(location));
    // The bar is shown and hidden by the Toolbar menu alone, never by the frame's context menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    toggleViewAction()->setVisible(false);
    setMouseTracking(true);
    if (Vertical())
        setFixedWidth(kiv::ToolBarThickness);
    else
        setFixedHeight(kiv::ToolBarThickness);

    for (const kiv::ToolButton &b : kiv::ToolButtons()) {
        auto *button = new QToolButton(this);
        const int id = b.command;
        button->setObjectName(QString::number(id));
        button->setFixedSize(kiv::ToolButtonSize, kiv::ToolButtonSize);
        button->setIconSize(QSize(kiv::ToolPictureSize, kiv::ToolPictureSize));
        button->setIcon(Picture(b.picture));
        button->setToolTip(QString::fromUtf8(kiv::HintText(id)));
        // The keyboard stays with the document, on which the command acts.
        button->setFocusPolicy(Qt::NoFocus);
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [command, id] { command(id); });
        // Each button lies behind the one before, which covers the 2 pixels they share.
        button->lower();
        buttons_.append(button);
    }
    PlaceButtons();
    frame.addToolBar(AreaOf(location), this);
}

bool ToolBar::Vertical() const
{
    return kiv::IsVerticalLocation(location_);
}

Qt::ToolBarArea ToolBar::Area() const
{
    return AreaOf(location_);
}

QAbstractButton *ToolBar::Button(int command) const
{
    for (QAbstractButton *b : buttons_)
        if (b->objectName() == QString::number(command))
            return b;
    return nullptr;
}

QIcon ToolBar::Picture(const char *const *xpm)
{
    const QPixmap normal(xpm);
    // Doubled pixel for pixel: a smooth scale would blur the drawing.
    QPixmap doubled = normal.scaled(normal.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    doubled.setDevicePixelRatio(2.0);
    QIcon icon;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected, QIcon::Disabled}) {
        icon.addPixmap(normal, mode);
        icon.addPixmap(doubled, mode);
    }
    return icon;
}

void ToolBar::PlaceButtons()
{
    const int barHeight = Vertical() ? height() : kiv::ToolBarThickness;
    const std::vector<kiv::ToolPoint> origins = kiv::ToolButtonOrigins(Vertical(), barHeight);
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->move(ButtonTopLeft(origins[static_cast<size_t>(i)], barHeight));
}

void ToolBar::resizeEvent(QResizeEvent *event)
{
    QToolBar::resizeEvent(event);
    // A vertical bar places its buttons again from its top; a horizontal one keeps them.
    if (Vertical())
        PlaceButtons();
}

// Raised: a pale grey face, white along the left and top edges, dark grey along the bottom and right.
void ToolBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), IndexColor(15));
    const int w = width() - 1;
    const int h = height() - 1;
    painter.setPen(IndexColor(8));
    painter.drawLine(0, h, w, h);
    painter.drawLine(w, h, w, 0);
    painter.setPen(IndexColor(-2));
    painter.drawLine(0, h, 0, 0);
    painter.drawLine(0, 0, w, 0);
}

void ToolBar::mouseMoveEvent(QMouseEvent *event)
{
    // Between and beside the buttons the pointer is over the bar itself.
    pointer_(kiv::ToolBarId);
    QToolBar::mouseMoveEvent(event);
}

bool ToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter)
        if (auto *button = qobject_cast<QAbstractButton *>(watched))
            pointer_(button->objectName().toInt());
    return QToolBar::eventFilter(watched, event);
}
