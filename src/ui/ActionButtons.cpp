/*
 * Builds the closing row of a form and wires Cancel and Help; OK is left unconnected for the
 * caller, who must also add the returned row to the form's own layout.
 */
#include "ui/ActionButtons.h"

#include "ui/DialogButton.h"
#include "ui/Prompter.h"

#include <QDialog>
#include <QHBoxLayout>

ActionButtons MakeActionButtons(QDialog *form, const QString &helpText)
{
    ActionButtons b{DialogButton(form, 1, "OK"), DialogButton(form, 2, "Cancel"),
                    DialogButton(form, 998, "Help"), new QHBoxLayout};
    b.ok->setDefault(true);
    // Buttons in a QDialog are auto-default, so a focused one would take Enter; switched off,
    // Enter stays with OK.
    b.cancel->setAutoDefault(false);
    b.help->setAutoDefault(false);
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    b.row->addWidget(b.help);
    b.row->addStretch();
    QObject::connect(b.cancel, &QPushButton::clicked, form, &QDialog::reject);
    QObject::connect(b.help, &QPushButton::clicked, form, [form, helpText] {
        Prompter::Current().Ask(form, QStringLiteral("Help"), helpText, Prompter::Buttons::Ok,
                                Prompter::Icon::None);
    });
    return b;
}
