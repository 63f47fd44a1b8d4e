/*
 * Asks which of the open documents a change goes to and leaves the answer in the documents' apply
 * marks. The constructor clears the marks and lists the documents, Select changes the selection in
 * bulk, and Save turns the selection into marks when OK is clicked. Rows of the list and entries
 * of documents_ share one index, so the list must keep the order in which it was filled.
 */
#include "layout/ApplyForm.h"

#include "document/Document.h"
#include "ui/ActionButtons.h"
#include "ui/DialogButton.h"
#include "ui/FormSeam.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

ApplyForm::ApplyForm(QWidget *owner, const QList<Document *> &documents, Document *top)
    : QDialog(owner), list_(new QListWidget(this)), top_(top)
{
    setWindowTitle(QStringLiteral("Apply changes"));
    list_->setObjectName(QString::number(List));
    // A click toggles one row and leaves the others as they are.
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    for (Document *doc : documents) {
        documents_.append(doc);
        // Marks left from an earlier run would otherwise count as chosen, since Save only sets
        // marks and clears none. After a cancel they are all clear.
        doc->SetApplyMark(false);
        list_->addItem(doc->Caption());
        list_->item(list_->count() - 1)->setSelected(true);
    }

    auto *selectAll = DialogButton(this, SelectAllButton, "Select &All");
    auto *deselectAll = DialogButton(this, DeselectAllButton, "&Deselect All");
    auto *currentOnly = DialogButton(this, CurrentOnlyButton, "&Current only");
    const ActionButtons actions = MakeActionButtons(
        this,
        QStringLiteral("The change goes to the documents selected in the list, and to every document "
                       "opened later. It is kept for the next start only when it goes to all documents."));
    // In a dialog a push button becomes the default when it takes the focus, and Enter would then
    // press it.
    for (QPushButton *b : {selectAll, deselectAll, currentOnly})
        b->setAutoDefault(false);

    auto *box = new QGroupBox(QStringLiteral("Document list"), this);
    (new QVBoxLayout(box))->addWidget(list_);
    auto *choices = new QVBoxLayout;
    choices->addWidget(selectAll);
    choices->addWidget(deselectAll);
    choices->addWidget(currentOnly);
    choices->addStretch();
    auto *upper = new QHBoxLayout;
    upper->addWidget(box, 1);
    upper->addLayout(choices);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addLayout(actions.row);

    for (int id : {SelectAllButton, DeselectAllButton, CurrentOnlyButton})
        connect(findChild<QPushButton *>(QString::number(id)), &QPushButton::clicked, this,
                [this, id] { Select(id); });
    connect(actions.ok, &QPushButton::clicked, this, &ApplyForm::Save);
    list_->setFocus();
}

void ApplyForm::Select(int button)
{
    // Any button other than the two tested here, so Deselect All, clears each row.
    for (int i = list_->count() - 1; i >= 0; --i) {
        const bool isTop = documents_[i] == top_;
        list_->item(i)->setSelected(button == SelectAllButton || (button == CurrentOnlyButton && isTop));
    }
}

void ApplyForm::Save()
{
    bool all = true;
    for (int i = 0; i < list_->count(); ++i) {
        const bool chosen = list_->item(i)->isSelected();
        all = all && chosen;
        // The entry is a QPointer and turns null if its document is destroyed while the form is
        // open.
        if (chosen && documents_[i])
            documents_[i]->SetApplyMark(true);
    }
    // With three documents and two selected this is true; with none selected it is true as well
    // and no document is marked.
    onlyMarked_ = !all;
    accept();
}

bool ApplyForm::Run(QWidget *owner, const QList<Document *> &documents, Document *top, bool &onlyMarked)
{
    onlyMarked = false;
    if (documents.size() < 2)
        return true;
    ApplyForm form(owner, documents, top);
    onlyMarked = true;
    const bool go = RunForm(form, answer) == QDialog::Accepted;
    onlyMarked = form.onlyMarked_;
    return go;
}
