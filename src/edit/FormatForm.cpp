/*
 * Lets the user rewrite a text selection with buttons while editing the wrap width, indent and
 * quote string they use. An action button goes through Act, which first copies the fields into
 * wrapAt_, indent_ and quote_ and then calls the matching TextCommands function. Closing goes
 * through done, which copies the fields as well, so the accessors give the last valid values
 * afterwards. Of these three values only the quote string is written to the settings; width and
 * indent reach the caller through the accessors.
 */
#include "edit/FormatForm.h"

#include "edit/MleWindow.h"
#include "edit/QuotePrefix.h"
#include "edit/TextCommands.h"
#include "edit/TextTransform.h"
#include "ui/DialogButton.h"
#include "ui/Prompter.h"
#include "ui/SettingsKeys.h"
#include "ui/wIni.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Remove CR's from the form works like the menu command, at the menu's width and indent (which
// joining does not read).
constexpr int JoinWidth = 76;
constexpr int JoinIndent = 4;
// The indent Rewrap passes along; only Indent reads the field.
constexpr int RewrapIndent = 4;

} // namespace

// The three inputs are made in the initialiser list, before the buttons, so they come first in
// Qt's tab order. The settings are held by reference and must outlive the form.
FormatForm::FormatForm(MleWindow &mle, int wrapAt, int indent, wIni &settings, QWidget *owner)
    : QDialog(owner), mle_(&mle), settings_(settings),
      wrapField_(new QLineEdit(QString::number(wrapAt), this)),
      indentField_(new QLineEdit(QString::number(indent), this)), quoteBox_(new QComboBox(this)),
      wrapAt_(wrapAt), indent_(indent), quote_(StoredQuoteString(settings))
{
    setWindowTitle(QStringLiteral("Paragraph Formatting Options"));

    // The settings are 16-bit numbers.
    for (QLineEdit *field : {wrapField_, indentField_}) {
        // The validator lets unfinished input such as an empty field or a lone minus sign stand
        // while typing, so ReadNumber must cope with text that is no number.
        field->setValidator(new QIntValidator(-32768, 32767, field));
        field->setMaximumWidth(field->fontMetrics().averageCharWidth() * 8);
    }
    wrapField_->setObjectName(QString::number(WrapField));
    indentField_->setObjectName(QString::number(IndentField));
    quoteBox_->setObjectName(QString::number(QuoteBox));
    quoteBox_->setEditable(true);
    quoteBox_->setInsertPolicy(QComboBox::NoInsert);
    quoteBox_->addItems({QString::fromStdU16String(std::u16string(kiv::DefaultQuoteString)),
                         QStringLiteral(">"), QStringLiteral(">>"), QStringLiteral("QZ>")});
    quoteBox_->lineEdit()->setMaxLength(QuoteStringLimit);
    // In an editable box this sets the text itself, so a stored string that is not in the list
    // shows as well.
    quoteBox_->setCurrentText(quote_);

    auto *removeCr = DialogButton(this, RemoveCrButton, "Remove &CR's");
    auto *removeQuoting = DialogButton(this, RemoveQuotingButton, "Remove &Quoting");
    auto *rewrap = DialogButton(this, RewrapButton, "&Rewrap ");
    auto *indentButton = DialogButton(this, IndentButton, "&Indent");
    auto *addQuoting = DialogButton(this, AddQuotingButton, "&Add quoting");
    auto *rewrapQuoted = DialogButton(this, RewrapQuotedButton, "Rewrap quo&ted");
    auto *done = DialogButton(this, DoneButton, "Done");
    auto *help = DialogButton(this, HelpButton, "Help");
    // Enter in a field closes the form with the values typed, rather than rewriting the text.
    for (QPushButton *b : {removeCr, removeQuoting, rewrap, indentButton, addQuoting, rewrapQuoted, help})
        b->setAutoDefault(false);
    done->setDefault(true);

    // The inner layouts are made without a parent; addLayout hands each one to the layout around
    // it, and the outermost belongs to the form.
    auto *actions = new QGridLayout;
    actions->addWidget(removeCr, 0, 0);
    actions->addWidget(removeQuoting, 1, 0);
    actions->addWidget(rewrap, 0, 1);
    actions->addWidget(indentButton, 1, 1);
    actions->addWidget(rewrapQuoted, 2, 0);
    actions->addWidget(addQuoting, 2, 1);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Wrap at:"), wrapField_);
    fields->addRow(QStringLiteral("Spaces:"), indentField_);
    fields->addRow(QStringLiteral("Quote:"), quoteBox_);
    auto *closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(done);
    closing->addWidget(help);
    auto *top = new QHBoxLayout;
    top->addLayout(actions);
    top->addLayout(fields);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(closing);

    // The capture id = id copies the number into the lambda, so each button keeps its own after
    // the loop has ended.
    for (auto [button, id] :
         {std::pair{removeCr, RemoveCrButton}, std::pair{removeQuoting, RemoveQuotingButton},
          std::pair{rewrap, RewrapButton}, std::pair{indentButton, IndentButton},
          std::pair{addQuoting, AddQuotingButton}, std::pair{rewrapQuoted, RewrapQuotedButton}})
        connect(button, &QPushButton::clicked, this, [this, id = id] { Act(id); });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this] {
        Prompter::Current().Ask(
            this, QStringLiteral("Help"),
            QStringLiteral("Each button rewrites the selected text and leaves the result selected.\n"
                           "Remove CR's joins the lines of each paragraph; Rewrap joins them and breaks them "
                           "again at the \"Wrap at\" width; Indent does the same at the width less the "
                           "\"Spaces\" and indents every line by that many spaces.\n"
                           "Add quoting puts the quote string in front of every line; Remove Quoting takes "
                           "one quote mark off every quoted line.\n"
                           "Rewrap quoted re-wraps each paragraph at the \"Wrap at\" width, prefix included, "
                           "keeping every quote level's prefix; lists, indented lines and a signature stay "
                           "as they are.\n"
                           "A width of 0 or less means 76 plus that width."),
            Prompter::Buttons::Ok, Prompter::Icon::None);
    });

    settings_.RestorePosition(this, kiv::Settings::FormatSection);
}

// Runs one action button. The fields are read before the document is checked, so a changed quote
// string is stored even when mle_ has become null because the edit control was destroyed; no text
// is touched then.
void FormatForm::Act(int button)
{
    ReadFields();
    if (!mle_)
        return;
    switch (button) {
    case RemoveCrButton:
        TextCommands::TransformSelection(*mle_, kiv::RemoveCrOperation, JoinWidth, JoinIndent);
        break;
    case RewrapButton:
        TextCommands::TransformSelection(*mle_, kiv::RewrapOperation, wrapAt_, RewrapIndent);
        break;
    case IndentButton:
        TextCommands::TransformSelection(*mle_, kiv::IndentOperation, wrapAt_, indent_);
        break;
    case AddQuotingButton:
        TextCommands::AddQuoting(*mle_, quote_);
        break;
    case RemoveQuotingButton:
        TextCommands::RemoveQuoting(*mle_);
        break;
    case RewrapQuotedButton:
        TextCommands::RewrapQuoted(*mle_, wrapAt_);
        break;
    default:
        break;
    }
}

// Accepting, rejecting and closing the window all lead here. The fields are read first because the
// base call ends the dialog and sends its finished signal, after which a caller may use the
// accessors.
void FormatForm::done(int result)
{
    // Done and Escape keep what the fields hold, like every other button.
    ReadFields();
    QDialog::done(result);
}

void FormatForm::ReadFields()
{
    ReadNumber(wrapField_, wrapAt_);
    ReadNumber(indentField_, indent_);
    // Not trimmed, unlike the numbers: the space at the end of "> " is part of the quote string.
    const QString quote = quoteBox_->currentText();
    // An emptied box adds no quoting, and Paste quoted keeps the string it had.
    if (quote != quote_ && !quote.isEmpty())
        settings_.SetString(kiv::Settings::QUOTE, quote);
    quote_ = quote;
}

QString FormatForm::StoredQuoteString(const wIni &settings)
{
    const QString stored = settings.GetString(kiv::Settings::QUOTE);
    return stored.isEmpty() ? QString::fromStdU16String(std::u16string(kiv::DefaultQuoteString)) : stored;
}

// Takes the field into value, or puts value back into the field when the text is no number. With
// value 70, " 65 " gives 65, while "-" leaves 70 and shows 70 again. The ok flag has to decide,
// since toInt also returns 0 on failure and 0 is a width the form accepts.
void FormatForm::ReadNumber(QLineEdit *field, int &value)
{
    bool ok = false;
    const int number = field->text().trimmed().toInt(&ok);
    if (ok)
        value = number;
    else
        field->setText(QString::number(value)); // an empty or partial field keeps the value it had
}

void FormatForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Never cleared again, so from the first showing on moveEvent stores positions.
    shown_ = true;
}

void FormatForm::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // The placement made before showing is not a move by the user.
    if (shown_)
        settings_.SavePosition(this, kiv::Settings::FormatSection);
}
