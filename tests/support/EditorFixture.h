#pragma once
// A main window in a fresh settings directory, with every question answered by a FakePrompter.
#include "FakePrompter.h"
#include "QtPrint.h"
#include "TempDir.h"
#include "app/Editor.h"
#include "document/Document.h"
#include "edit/MleWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

class EditorFixture : public ::testing::Test
{
  protected:
    void SetUp() override { Start(); }
    void TearDown() override { delete editor; }

    void Start()
    {
        editor = new Editor(dir.Path("KIV.INI"));
        editor->show();
        QApplication::processEvents();
    }
    void Restart()
    {
        delete editor;
        Start();
    }
    Document *Open(const QString &name, const QByteArray &bytes, bool readOnly = false)
    {
        Document *doc = editor->OpenDocument(dir.Write(name, bytes), readOnly);
        QApplication::processEvents();
        return doc;
    }

    // Types text as a keyboard does, letter by letter; characters beyond ASCII come as a key with
    // that text, the way a keyboard layout or an input method sends them.
    static void TypeText(QWidget *target, const QString &text)
    {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, ch.unicode() < 128 ? QChar(ch).toUpper().unicode() : 0,
                            Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
        }
    }

    TempDir dir;
    FakePrompter prompter;
    Editor *editor = nullptr;
};
