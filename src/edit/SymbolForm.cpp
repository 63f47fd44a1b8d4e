#include "edit/SymbolForm.h"

#include "edit/CodePage437.h"
#include "ui/DialogButton.h"
#include "ui/Prompter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

SymbolForm::SymbolForm(QWidget *owner) : QDialog(owner), table_(new QTableWidget(Rows, Columns, this))
{
    setWindowTitle(QStringLiteral("ASCII Symbol Selection"));
    table_->setObjectName(QString::number(TableId));
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont cellFont = table_->font();
    cellFont.setPointSizeF(cellFont.pointSizeF() * 1.4);
    table_->setFont(cellFont);
    // The cells keep the size FitTable gives them: the headers' own minimum section size (which
    // follows the style and the font, often wider than a cell) must not stretch them.
    for (QHeaderView *header : {table_->horizontalHeader(), table_->verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            auto *item = new QTableWidgetItem(CharacterOf(CodeAt(row, column)));
            item->setTextAlignment(Qt::AlignCenter);
            item->setToolTip(QString::number(CodeAt(row, column)));
            table_->setItem(row, column, item);
        }
    }
    FitTable();

    auto *ok = DialogButton(this, OkButton, "OK");
    auto *cancel = DialogButton(this, CancelButton, "Cancel");
    auto *help = DialogButton(this, HelpButton, "Help");
    ok->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Choose(chosen_);
    connect(table_, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { chosen_ = row < 0 ? chosen_ : CodeAt(row, column); });
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        chosen_ = CodeAt(row, column);
        accept();
    });
    // Enter in the table reaches the default button, OK.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        Prompter::Current().Ask(
            this, QStringLiteral("Help"),
            QStringLiteral("Choose a character with the mouse or the arrow keys, then OK. "
                           "A double click or Enter inserts it at once."),
            Prompter::Buttons::Ok, Prompter::Icon::None);
    });
    table_->setFocus();
}

void SymbolForm::FitTable()
{
    // Square cells that hold the widest character, and a table exactly as big as its cells, so
    // that all 256 are in sight at once whatever the font.
    const QFontMetrics metrics(table_->font());
    int widest = 0;
    for (int code = 1; code < 256; ++code)
        widest = std::max(widest, metrics.horizontalAdvance(CharacterOf(code)));
    const int cell = std::max(metrics.height(), widest) + 8;
    for (int row = 0; row < Rows; ++row)
        table_->setRowHeight(row, cell);
    for (int column = 0; column < Columns; ++column)
        table_->setColumnWidth(column, cell);
    const int frame = 2 * table_->frameWidth();
    table_->setFixedSize(table_->horizontalHeader()->length() + frame,
                         table_->verticalHeader()->length() + frame);
}

void SymbolForm::showEvent(QShowEvent *event)
{
    // The style may change the frame and the font when the form is polished for its screen.
    FitTable();
    QDialog::showEvent(event);
}

void SymbolForm::Choose(int code)
{
    chosen_ = code & 0xFF;
    const int cell = (chosen_ + 255) % 256;
    table_->setCurrentCell(cell / Columns, cell % Columns);
}

QString SymbolForm::ChosenText() const
{
    return CharacterOf(chosen_);
}

QString SymbolForm::CharacterOf(int code)
{
    if (code <= 0 || code > 255)
        return {};
    return QString(QChar(kiv::CodePage437ToUnicode(static_cast<unsigned char>(code))));
}
