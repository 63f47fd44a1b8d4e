/*
 * Shows a modal dialog over an options record that the caller owns and that must outlive the form.
 * The constructor fills the controls from the record, Save copies them back and then accepts, and
 * Run wraps building, showing and answering in one call. Radio buttons carry the record's own
 * values as their ids in the button group, so port and source are copied without any table. The
 * record has to be in range before it gets here.
 */
#include "print/PrintForm.h"

#include "ui/ActionButtons.h"
#include "ui/FormSeam.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

// Gives each radio two numbers: the object name counts on from firstId, while the group id counts
// from 0 and equals the value stored in the record. For the ports, "Lpt 2" is named 352 and has
// group id 1, which is port 1.
QGroupBox *RadioGroup(QWidget *parent, const char *title, QButtonGroup *group, int firstId,
                      std::initializer_list<const char *> texts)
{
    auto *box = new QGroupBox(QString::fromLatin1(title), parent);
    auto *layout = new QVBoxLayout(box);
    int value = 0;
    for (const char *text : texts) {
        auto *radio = new QRadioButton(QString::fromLatin1(text), box);
        radio->setObjectName(QString::number(firstId + value));
        group->addButton(radio, value++);
        layout->addWidget(radio);
    }
    return box;
}

const char *const HelpText =
    "Port: where the text goes. Each port is set in the settings file (entries LPT1 to LPT3): a "
    "device or file, or \"|\" and a print command. Without an entry a port goes to its parallel "
    "device, or to the default printer.\n"
    "Source: All prints the whole document; Block prints the selected lines.\n"
    "Top: empty lines at the top of every page. Length: lines on a page, the top lines included; "
    "a form feed begins the next page.\n"
    "Left: spaces before every line. Width: characters on a printed line, margin and line number "
    "included; a longer line goes on in the next line (0: no limit).\n"
    "Number the lines: each line begins with its number in the document.";

} // namespace

PrintForm::PrintForm(QWidget *owner, kiv::PrintOptions &options, bool hasSelection)
    : QDialog(owner), options_(options), ports_(new QButtonGroup(this)), sources_(new QButtonGroup(this))
{
    options_.source = hasSelection ? 1 : 0;
    setWindowTitle(QStringLiteral("Print File Options"));

    auto *portBox = RadioGroup(this, "Port", ports_, FirstPortButton, {"Lpt &1", "Lpt &2", "Lpt &3"});
    sourceBox_ = RadioGroup(this, "Source", sources_, AllButton, {"&All", "&Block"});
    // A disabled box keeps its checked button, so without a selection Save still reads All from
    // it.
    sourceBox_->setEnabled(hasSelection);
    // The lookup is by group id and gives null for an unknown one, so port must be 0 to 2;
    // FromRecord caps it there.
    ports_->button(options_.port)->setChecked(true);
    sources_->button(options_.source)->setChecked(true);

    // Qt tabs through controls in the order they are created, so moving these calls changes the
    // Tab order as well.
    top_ = Field(TopField, kiv::PrintOptions::MaxTopMargin, options_.topMargin);
    length_ = Field(LengthField, kiv::PrintOptions::MaxPageLength, options_.pageLength);
    left_ = Field(LeftField, kiv::PrintOptions::MaxLeftMargin, options_.leftMargin);
    width_ = Field(WidthField, kiv::PrintOptions::MaxWidth, options_.width);
    auto *margins = new QGroupBox(QStringLiteral("Margins (Lines/Characters)"), this);
    auto *fields = new QFormLayout(margins);
    // A text label becomes the buddy of its field, so its Alt key moves the focus there. Left uses
    // the "e" because Length already has the "L".
    fields->addRow(QStringLiteral("&Top:"), top_);
    fields->addRow(QStringLiteral("&Length:"), length_);
    fields->addRow(QStringLiteral("L&eft:"), left_);
    fields->addRow(QStringLiteral("&Width:"), width_);

    number_ = new QCheckBox(QStringLiteral("&Number the lines"), this);
    number_->setObjectName(QString::number(NumberBox));
    // Each non-zero value shows as ticked; Save writes back plain 1 or 0.
    number_->setChecked(options_.numberLines != 0);

    const ActionButtons actions = MakeActionButtons(this, QString::fromLatin1(HelpText));

    auto *choices = new QVBoxLayout;
    choices->addWidget(portBox);
    choices->addWidget(sourceBox_);
    auto *right = new QVBoxLayout;
    right->addWidget(margins);
    right->addWidget(number_);
    auto *top = new QHBoxLayout;
    top->addLayout(choices);
    top->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(actions.row);

    // Connected to Save rather than straight to accept, so that the record is filled before the
    // dialog ends.
    connect(actions.ok, &QPushButton::clicked, this, &PrintForm::Save);
}

QSpinBox *PrintForm::Field(int id, int maximum, int value)
{
    auto *field = new QSpinBox(this);
    field->setObjectName(QString::number(id));
    // The range must come before the value: a new spin box stops at 99 and would cut a width of
    // 132 down to that.
    field->setRange(0, maximum);
    field->setValue(value);
    return field;
}

void PrintForm::Save()
{
    // A number typed but not yet taken by the field counts as it reads.
    for (QSpinBox *field : {top_, length_, left_, width_})
        field->interpretText();
    // One button of each group is checked from the constructor on, and exclusive groups keep it
    // so; checkedId therefore never gives its -1 for "none". The casts below lose nothing, since
    // the field ranges end at 255 or lower.
    options_.port = static_cast<uint16_t>(ports_->checkedId());
    options_.source = static_cast<uint16_t>(sources_->checkedId());
    options_.numberLines = number_->isChecked() ? 1 : 0;
    options_.topMargin = static_cast<uint16_t>(top_->value());
    options_.pageLength = static_cast<uint16_t>(length_->value());
    options_.leftMargin = static_cast<uint16_t>(left_->value());
    options_.width = static_cast<uint16_t>(width_->value());
    accept();
}

int PrintForm::Run(QWidget *owner, kiv::PrintOptions &options, bool hasSelection)
{
    PrintForm form(owner, options, hasSelection);
    return RunForm(form, answer) == QDialog::Accepted ? 1 : 0;
}
