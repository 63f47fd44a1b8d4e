/*
 * Builds a small modal form around one number field and hands back the number it ends with. Run
 * shows it through RunForm; the OK button leads to Ok, which clamps and stores the value before
 * accepting, while Cancel rejects and leaves the stored value at 0.
 */
#include "layout/TabStops.h"

#include "ui/DialogButton.h"
#include "ui/FormSeam.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace
{

// Takes any number typed, so that OK can bring one outside the range into it rather than the
// field refusing the keys.
class PixelField final : public QSpinBox
{
  public:
    using QSpinBox::QSpinBox;

  protected:
    QValidator::State validate(QString &input, int &) const override
    {
        if (input.isEmpty())
            return QValidator::Intermediate;
        for (QChar c : input)
            if (!c.isDigit())
                return QValidator::Invalid;
        // Nine digits at most, so that even 999999999 fits an int when converted.
        return input.size() <= 9 ? QValidator::Acceptable : QValidator::Invalid;
    }
    int valueFromText(const QString &text) const override
    {
        // 999 becomes 200 and 0 becomes 1.
        return std::clamp(text.toInt(), TabStops::Smallest, TabStops::Largest);
    }
};

} // namespace

TabStops::TabStops(QWidget *owner, int current) : QDialog(owner), field_(new PixelField(this))
{
    setWindowTitle(QStringLiteral("Set Tabstops"));
    field_->setObjectName(QString::number(Field));
    // The range comes before the value: a spin box starts out with 0 to 99, which would cut a
    // current stop of 150 to 99.
    field_->setRange(Smallest, Largest);
    field_->setValue(current);
    auto *label = new QLabel(QStringLiteral("&Tab stops:"), this);
    label->setBuddy(field_);

    auto *ok = DialogButton(this, OkButton, "OK");
    auto *cancel = DialogButton(this, CancelButton, "Cancel");
    ok->setDefault(true);
    cancel->setAutoDefault(false);

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(field_);
    row->addWidget(new QLabel(QStringLiteral("(in display pixels)"), this));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &TabStops::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    field_->setFocus();
    field_->selectAll();
}

void TabStops::Ok()
{
    // Text still being edited is turned into the value first, so that value() answers for what was
    // typed.
    field_->interpretText();
    chosen_ = std::clamp(field_->value(), Smallest, Largest);
    accept();
}

int TabStops::Run(QWidget *owner, int current)
{
    TabStops dialog(owner, current);
    // 0 cannot be mistaken for a choice, as the smallest one is 1.
    return RunForm(dialog, answer) == QDialog::Accepted ? dialog.Chosen() : 0;
}
