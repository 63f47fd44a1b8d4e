#include "layout/ColorCell.h"

#include <QPainter>
#include <QStyle>

void ColorCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QBrush>());
    if (option.state & QStyle::State_Selected) {
        // Two outer pixels of black and one of white: one of them differs from any colour.
        const QRect outer = option.rect.adjusted(0, 0, -1, -1);
        painter->setPen(QPen(Qt::black, 1));
        painter->drawRect(outer);
        painter->drawRect(outer.adjusted(1, 1, -1, -1));
        painter->setPen(QPen(Qt::white, 1));
        painter->drawRect(outer.adjusted(2, 2, -2, -2));
    }
    painter->restore();
}
