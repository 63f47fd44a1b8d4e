#pragma once
// How a cell of the colour grid is drawn: always filled with its own colour, and the chosen cell
// framed, black outside and white inside, so that the colour chosen stays in sight whatever it is.
#include <QStyledItemDelegate>

class ColorCell final : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The width of the frame of the chosen cell, in pixels, both colours together.
    static constexpr int FrameWidth = 3;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
