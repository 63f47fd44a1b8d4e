/*
 * Runs the synonym dialog over a stack of levels. Button clicks other than Cancel go through
 * PushButtonCommand, which either ends the dialog with the selected row or changes the stack;
 * after a change Init redraws the form from the top level. Searches pass through SearchLevel,
 * which puts up the message, lets Escape interrupt, and pushes a level only when something was
 * found. The row signal of the list keeps the selection of the top level current, so going back
 * restores it.
 */
#include "thesaurus/PickSynonymForm.h"

#include "thesaurus/EscapeWatch.h"
#include "thesaurus/SynonymChange.h"
#include "thesaurus/Thesaurus.h"
#include "ui/DialogButton.h"
#include "ui/Prompter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace
{

// Shared by all forms; while it is empty, Run is an ordinary modal exec.
PickSynonymForm::RunHook runHook;

const QString Searching = QStringLiteral("Searching ...");

QLabel *StaticText(QWidget *parent, int id, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::number(id));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

PickSynonymForm::PickSynonymForm(QWidget *owner, const std::u16string &word, kiv::Thesaurus &thesaurus,
                                 StatusMessage statusMessage)
    : QDialog(owner), thesaurus_(thesaurus), statusMessage_(std::move(statusMessage)),
      entry_(new QLineEdit(this)), list_(new QListWidget(this)), level_(StaticText(this, LevelId, {})),
      searchMessage_(StaticText(this, SearchMessageId, {}))
{
    setObjectName(QStringLiteral("5100"));
    entry_->setObjectName(QString::number(EntryId));
    list_->setObjectName(QString::number(ListId));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    searchMessage_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for the message is reserved up front, so the row does not shift when it appears.
    searchMessage_->setMinimumWidth(searchMessage_->fontMetrics().horizontalAdvance(Searching) + 8);

    auto *replace = DialogButton(this, ReplaceButton, "&Replace");
    auto *cancel = DialogButton(this, CancelButton, "Cancel");
    auto *insert = DialogButton(this, InsertButton, "&Insert");
    auto *append = DialogButton(this, AppendButton, "&Append");
    auto *more = DialogButton(this, MoreButton, "&More");
    auto *lookUp = DialogButton(this, LookUpButton, "&Look up");
    previous_ = DialogButton(this, PreviousButton, "&Previous list");
    replace->setDefault(true);
    previous_->setEnabled(false);

    auto *top = new QHBoxLayout;
    top->addWidget(StaticText(this, 102, QStringLiteral("Replace with:")));
    top->addWidget(entry_, 1);
    auto *group = new QGroupBox(QStringLiteral("Synonym pick list"), this);
    group->setObjectName(QStringLiteral("999"));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(list_);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {replace, cancel, insert, append, more, lookUp, previous_})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(StaticText(this, 999, QStringLiteral("Level:")));
    bottom->addWidget(level_);
    bottom->addStretch();
    bottom->addWidget(searchMessage_);
    auto *middle = new QHBoxLayout;
    middle->addWidget(group, 1);
    middle->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    setTabOrder(entry_, list_);
    setTabOrder(list_, replace);

    for (QPushButton *b : {replace, insert, append, more, lookUp, previous_}) {
        // The command number is read back from the object name, so each button must be named by
        // its number.
        const int id = b->objectName().toInt();
        connect(b, &QPushButton::clicked, this, [this, id] { PushButtonCommand(id); });
    }
    // Cancel bypasses PushButtonCommand: reject gives result 0, which is none of the action
    // buttons.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means no current row and is not stored.
        if (row >= 0)
            levels_.SetSelected(row);
    });
    // Enter in the list reaches the default button, Replace, through the dialog.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { PushButtonCommand(ReplaceButton); });

    // Last in the constructor: PushLevel uses previous_, and Init fills the widgets made above.
    PushLevel(word, thesaurus.Record());
    Init();
}

void PickSynonymForm::SetRunHook(RunHook hook)
{
    runHook = std::move(hook);
}

int PickSynonymForm::Run()
{
    if (!runHook)
        return exec();
    show();
    runHook(*this);
    // done and reject hide the form, so a form still visible was left without a choice and counts
    // as cancelled.
    if (isVisible())
        reject();
    return result();
}

void PickSynonymForm::PushLevel(const std::u16string &word, const std::u16string &record)
{
    levels_.PushLevel(word, record);
    previous_->setEnabled(levels_.CanGoBack());
}

void PickSynonymForm::PopLevel()
{
    levels_.PopLevel();
    previous_->setEnabled(levels_.CanGoBack());
}

void PickSynonymForm::ShowLevel()
{
    replacement_ = QString::fromStdU16String(levels_.Top().word);
}

// Shows the current level: caption, level number, its word in the entry field and its rows, the
// row last selected on it selected, the list focused.
void PickSynonymForm::Init()
{
    // Sets replacement_, from which the caption and the entry field below are taken.
    ShowLevel();
    setWindowTitle(QStringLiteral("Suggested Synonyms for \"%1\"").arg(replacement_));
    level_->setText(QString::number(levels_.Count()));
    entry_->setText(replacement_);
    list_->setUpdatesEnabled(false);
    {
        // Without the blocker, emptying and refilling the list could report row changes that
        // overwrite the saved row before it is selected again.
        const QSignalBlocker quiet(list_);
        list_->clear();
        for (const std::u16string &row : levels_.Rows())
            list_->addItem(QString::fromStdU16String(row));
    }
    list_->setCurrentRow(std::clamp(levels_.Top().selected, 0, list_->count() - 1));
    list_->setUpdatesEnabled(true);
    list_->setFocus();
}

QString PickSynonymForm::SelectedRow() const
{
    const QListWidgetItem *item = list_->currentItem();
    return item ? item->text() : QString();
}

void PickSynonymForm::PushButtonCommand(int id)
{
    switch (id) {
    case ReplaceButton:
    case InsertButton:
    case AppendButton:
        // The row is what goes into the text, never what was typed into the entry field.
        replacement_ = SelectedRow();
        entry_->setText(replacement_);
        // The button number becomes the dialog result that Run returns, such as 5102 for Append.
        done(id);
        break;
    case MoreButton:
        More();
        break;
    case LookUpButton:
        LookUp();
        break;
    case PreviousButton:
        PreviousList();
        break;
    default:
        break;
    }
}

void PickSynonymForm::SetSearching(bool on)
{
    const QString text = on ? Searching : QString();
    searchMessage_->setText(text);
    if (statusMessage_)
        statusMessage_(text);
    // The search is about to occupy this thread, so the label is painted at once instead of
    // waiting for the event loop.
    if (on)
        searchMessage_->repaint();
}

void PickSynonymForm::More()
{
    // The word goes by value, so the search can rewrite its copy while the current level keeps its
    // own.
    SearchLevel(levels_.Top().word, [this](std::u16string &word) { return thesaurus_.FindMore(word); });
}

void PickSynonymForm::LookUp()
{
    // A row of 40 characters is searched by its first 34.
    const QString row = SelectedRow().left(kiv::SynonymSearchLength);
    replacement_ = row;
    SearchLevel(row.toStdU16String(), [this](std::u16string &word) {
        // FindMore is tried only when LookUp finds nothing. Both run under one watch, whose Escape
        // flag stays set from the first to the second.
        return thesaurus_.LookUp(word) || thesaurus_.FindMore(word);
    });
}

// Runs a search for word, showing "Searching ..." meanwhile; what it finds becomes a new level.
// The searches turn the word into upper case, as the levels show it.
void PickSynonymForm::SearchLevel(std::u16string word, const std::function<bool(std::u16string &)> &search)
{
    SetSearching(true);
    // word is captured by reference, so the form the search gives it is the one pushed below.
    const bool found = EscapeWatch::Search(thesaurus_, [&] { return search(word); });
    SetSearching(false);
    if (!found) {
        NotFound();
        return;
    }
    PushLevel(word, thesaurus_.Record());
    Init();
}

// The level stays as it was, and the keys go on working its list.
void PickSynonymForm::NotFound()
{
    Prompter::Current().Alarm();
    list_->setFocus();
}

void PickSynonymForm::PreviousList()
{
    // PushLevel and PopLevel already disable the button on level 1; this guards the call itself.
    if (!levels_.CanGoBack()) {
        NotFound();
        return;
    }
    PopLevel();
    Init();
}
