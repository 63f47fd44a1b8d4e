#pragma once
// A push button of a dialog, known by its control id (kept as the object name, so that tests and
// the dialogs themselves find it by number).
#include <QPushButton>
#include <QString>

inline QPushButton *DialogButton(QWidget *parent, int id, const char *text)
{
    auto *button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::number(id));
    return button;
}
