/*
 * Asks how to write to an existing file and reports two things: the button, as the result of
 * exec(), and the separator, through the caller's variable. The three buttons all end in Finish,
 * which stores the separator before closing the form. The form keeps a reference to that variable,
 * so it must outlive the form.
 */
#include "ui/FileExistsForm.h"

#include "ui/DialogButton.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FileExistsForm::FileExistsForm(QWidget *owner, int &separator)
    : QDialog(owner), separator_(separator), choices_(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Write-to file exists ..."));
    // The entry field of the original form takes no part in the result; it is kept for its id.
    auto *field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("5005"));
    field->setGeometry(0, 0, 2, 2);
    field->setFocusPolicy(Qt::NoFocus);

    auto *append = DialogButton(this, Append, "&Append to existing file");
    auto *overwrite = DialogButton(this, Overwrite, "&Overwrite existing file");
    auto *cancel = DialogButton(this, Cancel, "&Cancel");
    append->setDefault(true);

    auto *group = new QGroupBox(QStringLiteral("Append with separator"), this);
    auto *groupLayout = new QVBoxLayout(group);
    const char *texts[] = {"&None", "&Dashed line", "&User-defined header"};
    // The loop index is both the button's id in the group and the separator value; the object
    // names run from 703 to 705.
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(QString::fromLatin1(texts[i]), group);
        radio->setObjectName(QString::number(703 + i));
        choices_->addButton(radio, i);
        groupLayout->addWidget(radio);
    }
    // The user cannot pick separator 2, but a caller passing 2 still sees it checked. For a value
    // outside 0..2 button() gives null and nothing is checked.
    choices_->button(2)->setEnabled(false);
    if (QAbstractButton *current = choices_->button(separator))
        current->setChecked(true);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(append);
    buttons->addWidget(overwrite);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(group);

    connect(append, &QPushButton::clicked, this, [this] { Finish(Append); });
    connect(overwrite, &QPushButton::clicked, this, [this] { Finish(Overwrite); });
    connect(cancel, &QPushButton::clicked, this, [this] { Finish(Cancel); });
}

void FileExistsForm::Finish(int button)
{
    // checkedId() is -1 when nothing is checked, which becomes 0, no separator. Escape and the
    // title bar's close button go through reject() instead: the variable then stays as it was and
    // the result is 0.
    separator_ = std::max(0, choices_->checkedId());
    done(button);
}
