/*
 * Asks the user what to do with one misspelled word and hands the choice back as a
 * kiv::PickAnswer. Ask is the way in: it calls the installed answerer if there is one, else builds
 * the form and runs it modally. The constructor connects the buttons and a double click on the
 * list to Press, and eventFilter sends Enter there too. Press stores the answer before it closes
 * the form, so Ask can read it once exec returns.
 */
#include "spell/PickWordForm.h"

#include "ui/DialogButton.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace
{

// Made on the first call, so it is ready whenever SetAnswerer or Ask runs. It starts as an empty
// function, which tests false and so leads Ask to the real form.
PickWordForm::Answerer &InstalledAnswerer()
{
    static PickWordForm::Answerer answerer;
    return answerer;
}

} // namespace

PickWordForm::PickWordForm(QWidget *owner, const QString &word, const kiv::SuggestionTable &suggestions)
    : QDialog(owner), entry_(new QLineEdit(word, this)), list_(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Suggested Spellings for \"%1\"").arg(word));
    entry_->setObjectName(QString::number(EntryField));
    // A word longer than the limit is cut here, so the entry may start with less than the whole
    // word.
    entry_->setMaxLength(EntryLimit);
    list_->setObjectName(QString::number(ListBox));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every slot has a row, the empty ones too, so that choosing one can empty the entry field.
    for (const std::string &suggestion : suggestions.words)
        list_->addItem(QString::fromStdString(suggestion));
    // No row is current either, so the first Down chooses the first row.
    list_->setCurrentIndex(QModelIndex());
    list_->installEventFilter(this);

    auto *label = new QLabel(QStringLiteral("Replace with:"), this);
    label->setObjectName(QStringLiteral("102"));
    label->setBuddy(entry_);
    auto *group = new QGroupBox(QStringLiteral("Word pick list"), this);
    group->setObjectName(QStringLiteral("999"));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(list_);

    auto *ok = DialogButton(this, kiv::PickButton::Replace, "OK");
    auto *cancel = DialogButton(this, kiv::PickButton::Cancel, "Cancel");
    auto *skip = DialogButton(this, kiv::PickButton::Skip, "&Skip");
    auto *ignore = DialogButton(this, kiv::PickButton::IgnoreThisPass, "&Ignore this pass");
    auto *add = DialogButton(this, kiv::PickButton::AddToDictionary, "&Add to Dict");
    ok->setDefault(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(entry_, 0, 1, 1, 2);
    layout->addWidget(group, 1, 0, 6, 2);
    int row = 1;
    for (QPushButton *button : {ok, cancel, skip, ignore, add}) {
        layout->addWidget(button, row++, 2);
        // The id travels in the button's object name, which must therefore stay the decimal
        // kiv::PickButton value; toInt turns other text into 0.
        const int id = button->objectName().toInt();
        connect(button, &QPushButton::clicked, this, [this, id] { Press(id); });
    }
    setTabOrder(entry_, list_);

    // Clearing the selection also fires this signal; the entry then keeps its text.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> chosen = list_->selectedItems();
        if (!chosen.isEmpty())
            entry_->setText(chosen.first()->text());
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Press(kiv::PickButton::Replace); });
    list_->setFocus();
}

// The replacement is read from the entry field, not from the list, so text edited after choosing a
// row wins. It is filled for Replace alone. Escape closes the dialog without coming here and
// leaves answer_ at its initial value.
void PickWordForm::Press(int button)
{
    answer_.button = button;
    if (button == kiv::PickButton::Replace)
        answer_.replacement = entry_->text().toStdU16String();
    if (button == kiv::PickButton::Cancel)
        reject();
    else
        done(button);
}

// Enter on the list presses OK (the list would otherwise only report the row as activated), and
// with no row chosen yet, Down or Up chooses the first row rather than passing over it.
bool PickWordForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Press(kiv::PickButton::Replace);
            return true;
        }
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && list_->selectedItems().isEmpty() &&
            key->modifiers() == Qt::NoModifier && list_->count() > 0) {
            // Making the row current also selects it, which fills the entry field through
            // itemSelectionChanged. Returning true keeps the list from handling the same key and
            // moving on.
            list_->setCurrentRow(0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// An empty answerer brings the real form back.
void PickWordForm::SetAnswerer(Answerer answerer)
{
    InstalledAnswerer() = std::move(answerer);
}

kiv::PickAnswer PickWordForm::Ask(QWidget *owner, const QString &word,
                                  const kiv::SuggestionTable &suggestions)
{
    if (InstalledAnswerer())
        return InstalledAnswerer()(owner, word, suggestions);
    PickWordForm form(owner, word, suggestions);
    form.exec();
    return form.Answer();
}
