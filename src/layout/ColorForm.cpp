/*
 * Lets the user pick a foreground and a background colour from a grid and see both in a sample.
 * The constructor builds the widgets, fills the grid from kiv::ColorTable and shows the
 * foreground's cell. area_ says which of the two colours a chosen cell goes to: ShowArea sets it
 * and moves the selection, while CellChosen stores the cell's value in that colour and refreshes
 * the sample. Both colours are held as colour indexes and become a QColor only for display. Run
 * copies them to the caller only after the form was accepted.
 */
#include "layout/ColorForm.h"

#include "layout/ColorCell.h"

#include "ui/ActionButtons.h"
#include "ui/ColorTable.h"
#include "ui/FormSeam.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

constexpr int CellSize = 26;

QColor ColorOf(int32_t index)
{
    return QColor::fromRgb(kiv::ColorIndexToRgb(index));
}

// The table position of a colour value, -1 when it is none of the sixteen.
int PositionOf(int32_t value)
{
    for (size_t i = 0; i < kiv::ColorTable.size(); ++i)
        if (kiv::ColorTable[i] == value)
            return static_cast<int>(i);
    return -1;
}

} // namespace

ColorForm::ColorForm(QWidget *owner, int32_t foreground, int32_t background)
    : QDialog(owner), grid_(new QTableWidget(2, Columns, this)),
      sample_(new QLabel(QStringLiteral("Sample"), this)),
      foregroundButton_(new QRadioButton(QStringLiteral("&Foreground"), this)),
      backgroundButton_(new QRadioButton(QStringLiteral("&Background"), this)), foreground_(foreground),
      background_(background)
{
    setWindowTitle(QStringLiteral("Color selection"));

    grid_->setObjectName(QString::number(Grid));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setDefaultSectionSize(CellSize);
    grid_->verticalHeader()->setDefaultSectionSize(CellSize);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then moves on to the next control instead of walking from cell to cell.
    grid_->setTabKeyNavigation(false);
    grid_->setItemDelegate(new ColorCell(grid_));
    // Eight columns of 26 pixels make 208 and two rows make 52, plus the frame on both sides, so
    // the cells fit without the scroll bars switched off above.
    grid_->setFixedSize(CellSize * Columns + 2 * grid_->frameWidth(), CellSize * 2 + 2 * grid_->frameWidth());
    for (int i = 0; i < static_cast<int>(kiv::ColorTable.size()); ++i) {
        auto *cell = new QTableWidgetItem;
        cell->setBackground(ColorOf(kiv::ColorTable[static_cast<size_t>(i)]));
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The table runs row by row: entry 11 lands in row 1, column 3. CellChosen computes the
        // entry back from the cell, so both must count the same way. The grid owns the item from
        // here on.
        grid_->setItem(i / Columns, i % Columns, cell);
    }

    foregroundButton_->setObjectName(QString::number(ForegroundButton));
    backgroundButton_->setObjectName(QString::number(BackgroundButton));
    auto *areas = new QButtonGroup(this);
    // The id given here is what idClicked later passes to ShowArea as the area.
    areas->addButton(foregroundButton_, ForegroundButton);
    areas->addButton(backgroundButton_, BackgroundButton);
    foregroundButton_->setChecked(true);

    sample_->setObjectName(QString::number(Sample));
    QFont sampleFont(QStringLiteral("Sans Serif"), 14);
    sampleFont.setStyleHint(QFont::SansSerif);
    sample_->setFont(sampleFont);
    sample_->setAlignment(Qt::AlignCenter);
    // A label does not paint its own background by default, and the background colour set in
    // ShowSample would not show.
    sample_->setAutoFillBackground(true);

    const ActionButtons actions = MakeActionButtons(
        this, QStringLiteral("Choose Foreground or Background, then a colour for it; the example text shows "
                             "both. Enter or a double click on a colour ends the choice as OK does."));

    auto *colors = new QGroupBox(QStringLiteral("Colors"), this);
    (new QVBoxLayout(colors))->addWidget(grid_);
    auto *areaBox = new QGroupBox(QStringLiteral("Apply to area"), this);
    auto *areaLayout = new QVBoxLayout(areaBox);
    areaLayout->addWidget(foregroundButton_);
    areaLayout->addWidget(backgroundButton_);
    auto *example = new QGroupBox(QStringLiteral("Example text"), this);
    (new QVBoxLayout(example))->addWidget(sample_);
    auto *lower = new QHBoxLayout;
    lower->addWidget(areaBox);
    lower->addWidget(example, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(colors);
    layout->addLayout(lower);
    layout->addLayout(actions.row);

    // A cell chosen by a click or the arrow keys; the cell the grid makes current when it takes
    // the focus is not selected, and so chooses nothing.
    connect(grid_, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetItem *> chosen = grid_->selectedItems();
        if (!chosen.isEmpty())
            CellChosen(chosen.first()->row(), chosen.first()->column());
    });
    // Enter on a cell, or a double click: the cell is the choice and the form ends as with OK.
    const auto chooseAndEnd = [this](int row, int column) {
        CellChosen(row, column);
        accept();
    };
    connect(grid_, &QTableWidget::cellDoubleClicked, this, chooseAndEnd);
    connect(grid_, &QTableWidget::cellActivated, this, chooseAndEnd);
    // Choosing the area hands the keys back to the grid, so the arrow keys then pick its colour.
    connect(areas, &QButtonGroup::idClicked, this, [this](int area) {
        ShowArea(area);
        grid_->setFocus();
    });
    connect(actions.ok, &QPushButton::clicked, this, &QDialog::accept);

    // idClicked answers user clicks only, so checking the button in code did not select a cell.
    // This needs the filled grid and runs while ready_ is still false.
    ShowArea(ForegroundButton);
    ShowSample();
    grid_->setFocus();
    ready_ = true;
}

// Selects the cell of the area's colour, or none when that colour is not in the table.
void ColorForm::ShowArea(int area)
{
    area_ = area;
    const int position = PositionOf(area == ForegroundButton ? foreground_ : background_);
    // Moving the selection emits itemSelectionChanged, which can call CellChosen; with ready_
    // false that call changes nothing. The former value is restored, not simply true, so that the
    // call from the constructor leaves the form not ready.
    const bool wasReady = ready_;
    ready_ = false;
    grid_->clearSelection();
    // For a colour outside the table the current cell is removed too, so that the other area's
    // cell does not stay current.
    if (position >= 0)
        grid_->setCurrentCell(position / Columns, position % Columns);
    else
        grid_->setCurrentCell(-1, -1);
    ready_ = wasReady;
}

void ColorForm::CellChosen(int row, int column)
{
    if (!ready_ || row < 0 || column < 0)
        return;
    // Row 1, column 3 gives 1 * 8 + 3 = 11. The check above keeps a negative row or column from
    // reaching the table.
    const int32_t value = kiv::ColorTable[static_cast<size_t>(row * Columns + column)];
    (area_ == ForegroundButton ? foreground_ : background_) = value;
    ShowSample();
}

void ColorForm::ShowSample()
{
    QPalette p = sample_->palette();
    p.setColor(QPalette::WindowText, ColorOf(foreground_));
    p.setColor(QPalette::Window, ColorOf(background_));
    sample_->setPalette(p);
}

int ColorForm::Run(QWidget *owner, int32_t &foreground, int32_t &background)
{
    ColorForm form(owner, foreground, background);
    if (RunForm(form, answer) != QDialog::Accepted)
        return 0;
    foreground = form.Foreground();
    background = form.Background();
    return 1;
}
