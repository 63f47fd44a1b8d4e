#include "edit/SearchDlg.h"

#include "ui/DialogButton.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SearchDlg::SearchDlg(const QString &search, const QString &replace, bool caseSensitive, QWidget *owner)
    : QDialog(owner), search_(new QLineEdit(search, this)), replace_(new QLineEdit(replace, this)),
      case_(new QCheckBox(QStringLiteral("&Case Sensitive"), this))
{
    setWindowTitle(QStringLiteral("Search"));
    search_->setObjectName(QString::number(SearchField));
    replace_->setObjectName(QString::number(ReplaceField));
    case_->setObjectName(QString::number(CaseBox));
    case_->setChecked(caseSensitive);
    search_->setMinimumWidth(search_->fontMetrics().averageCharWidth() * 40);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Search:"), search_);
    fields->addRow(QStringLiteral("Replace:"), replace_);
    fields->addRow(QString(), case_);

    auto *searchButton = DialogButton(this, SearchButton, "&Search");
    auto *replaceButton = DialogButton(this, ReplaceButton, "&Replace");
    auto *replaceAllButton = DialogButton(this, ReplaceAllButton, "Replace &All");
    auto *cancelButton = DialogButton(this, CancelButton, "Cancel");
    searchButton->setDefault(true);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {searchButton, replaceButton, replaceAllButton, cancelButton})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(searchButton, &QPushButton::clicked, this, [this] { Finish(Action::Search); });
    connect(replaceButton, &QPushButton::clicked, this, [this] { Finish(Action::Replace); });
    connect(replaceAllButton, &QPushButton::clicked, this, [this] { Finish(Action::ReplaceAll); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { Finish(Action::Cancel); });
    setTabOrder(search_, replace_);
    setTabOrder(replace_, case_);
}

void SearchDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    search_->setFocus();
    raise();
    activateWindow();
    // Typing replaces a search text that is there; a blank one is left for the cursor to extend.
    // Queued, because the dialog's own first focus-in selects the whole field after this event.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (search_->text().trimmed().isEmpty())
                search_->setCursorPosition(search_->text().size());
            else
                search_->selectAll();
        },
        Qt::QueuedConnection);
}

void SearchDlg::Finish(Action action)
{
    chosen_ = action;
    if (action == Action::Cancel)
        reject();
    else
        accept();
}

void SearchDlg::Store(QString &search, QString &replace, bool &caseSensitive) const
{
    if (chosen_ == Action::Cancel)
        return;
    // Search keeps the replacement too: the next Find opens with it, so that Replace after a
    // Search puts in what the user typed rather than deleting the match.
    search = search_->text();
    replace = replace_->text();
    caseSensitive = case_->isChecked();
}
