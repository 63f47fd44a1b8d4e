#pragma once
// The main window of EditorFixture with documents opened from text, and a way to work the modal
// dialog that a command opens.
#include "EditorFixture.h"

#include <QDialog>
#include <QTimer>
#include <functional>

class CommandFixture : public EditorFixture
{
  protected:
    Document *OpenText(const QString &name, const QString &text, bool readOnly = false)
    {
        return Open(name, text.toUtf8(), readOnly);
    }
    static MleWindow &Mle(Document *doc) { return *doc->Mle(); }

    // Runs `act` on the dialog of type D once the next command has opened it. A dialog that `act`
    // leaves open is cancelled, so a test can fail but never hang.
    template <class D> void WhenOpen(std::function<void(D &)> act)
    {
        dialogSeen = false;
        QTimer::singleShot(0, [this, act] {
            auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialogSeen = true;
            act(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                dialog->reject();
            }
        });
    }

    // The message boxes shown so far, as "title: text".
    QStringList Messages() const
    {
        QStringList texts;
        for (const auto &a : prompter.asked)
            texts << a.title + ": " + a.text;
        return texts;
    }

    bool dialogSeen = false;
};
