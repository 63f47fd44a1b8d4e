#pragma once
// The row of action buttons most forms end with: OK (id 1, the default button), Cancel (2, which
// cancels the form) and Help (998, which shows `helpText`). The form connects OK itself, since
// what OK keeps differs from form to form.
#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

struct ActionButtons {
    QPushButton *ok;
    QPushButton *cancel;
    QPushButton *help;
    QHBoxLayout *row;
};

ActionButtons MakeActionButtons(QDialog *form, const QString &helpText);
