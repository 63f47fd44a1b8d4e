/*
 * Shows the cursor position in one panel and a message in a second one that takes the remaining
 * width. Hints and notices share that message panel, so the latest one replaces what was there.
 */
#include "chrome/StatusBar.h"

#include "chrome/HintTable.h"

#include <QLabel>

namespace
{
QLabel *MakePanel(QWidget *parent)
{
    auto *panel = new QLabel(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    // Plain text keeps Qt from reading angle brackets in a message as markup.
    panel->setTextFormat(Qt::PlainText);
    return panel;
}
} // namespace

StatusBar::StatusBar(QWidget *parent)
    : QStatusBar(parent), position_(MakePanel(this)), message_(MakePanel(this))
{
    setObjectName(QStringLiteral("92"));
    setSizeGripEnabled(false);
    position_->setMinimumWidth(position_->fontMetrics().horizontalAdvance(QStringLiteral("L 00000   C0000")) +
                               8);
    addWidget(position_);
    addWidget(message_, 1);
}

void StatusBar::ShowPosition(long line, long column)
{
    // Line and column come in counted from 0, so 0, 0 shows as "L 1   C1".
    position_->setText(QString::asprintf("L %ld   C%ld", line + 1, column + 1));
}

void StatusBar::ShowNoDocument(const QString &saveAllKey)
{
    position_->clear();
    if (!saveAllKey.isEmpty())
        ShowMessage(QStringLiteral("%1 (Save all & exit) hands the edit back to the caller").arg(saveAllKey));
}

void StatusBar::ShowMessage(const QString &text)
{
    message_->setText(text);
}

void StatusBar::ShowHint(int controlId)
{
    // Repeated calls for the same control stop here, so a message shown in the meantime is not
    // overwritten.
    if (controlId == lastHintId_)
        return;
    if (controlId >= 101 && controlId <= 850)
        ShowMessage(QString::fromUtf8(kiv::HintText(controlId)).left(127));
    else
        ShowMessage(QStringLiteral(" "));
    lastHintId_ = controlId;
}

QString StatusBar::PositionText() const
{
    return position_->text();
}

QString StatusBar::MessageText() const
{
    return message_->text();
}
