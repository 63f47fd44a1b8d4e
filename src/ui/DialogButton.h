#pragma once
// A push button of a dialog, known by its control id (kept as the object name, so that tests and
// the dialogs themselves find it by number). Its Alt+letter acts at once: the usual pressed look
// would hold the dialog open a tenth of a second longer, and keys typed meanwhile go to it.
#include <QPushButton>

QPushButton *DialogButton(QWidget *parent, int id, const char *text);
