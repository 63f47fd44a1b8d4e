#pragma once
// A real main window in a fresh directory, documents opened from files there, and a way to work
// the modal dialog a command opens.
#include "FakePrompter.h"
#include "QtPrint.h"
#include "TempDir.h"
#include "app/Editor.h"
#include "document/Document.h"
#include "edit/MleWindow.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

class EditorFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        editor = new Editor(dir.Path("KIV.INI"));
        editor->show();
        QApplication::processEvents();
    }
    void TearDown() override { delete editor; }

    Document *OpenText(const QString &name, const QString &text, bool readOnly = false)
    {
        Document *doc = editor->OpenDocument(dir.Write(name, text.toUtf8()), readOnly);
        QApplication::processEvents();
        return doc;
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

    // The texts of the message boxes shown so far.
    QStringList Messages() const
    {
        QStringList texts;
        for (const auto &a : prompter.asked)
            texts << a.title + ": " + a.text;
        return texts;
    }

    TempDir dir;
    FakePrompter prompter;
    Editor *editor = nullptr;
    bool dialogSeen = false;
};
