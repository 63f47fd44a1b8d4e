#pragma once
// A main window in a fresh settings directory, with every question answered by a FakePrompter.
#include "FakePrompter.h"
#include "QtPrint.h"
#include "TempDir.h"
#include "app/Editor.h"
#include "document/Document.h"
#include "edit/MleWindow.h"

#include <QApplication>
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

    TempDir dir;
    FakePrompter prompter;
    Editor *editor = nullptr;
};
