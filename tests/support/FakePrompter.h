#pragma once
// Answers the program's questions and dialogs from a script, and records what was asked.
#include "ui/Prompter.h"

#include <QList>
#include <QStringList>

class FakePrompter final : public Prompter
{
  public:
    struct Asked {
        QString title;
        QString text;
        QWidget *owner = nullptr;
    };

    FakePrompter() { Prompter::Install(this); }
    ~FakePrompter() override { Prompter::Install(nullptr); }

    Answer Ask(QWidget *owner, const QString &title, const QString &text, Buttons buttons, Icon) override
    {
        asked.append({title, text, owner});
        if (buttons == Buttons::Ok || answers.isEmpty())
            return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
        return answers.takeFirst();
    }
    QStringList OpenFiles(QWidget *, const QString &, bool) override { return openFiles; }
    QString SaveAsFile(QWidget *, const QString &, const QString &preset, bool) override
    {
        saveAsPresets.append(preset);
        return saveAsFiles.isEmpty() ? QString() : saveAsFiles.takeFirst();
    }
    void Alarm() override { ++alarms; }
    int FileExists(QWidget *, int &separator) override
    {
        separatorsShown.append(separator);
        if (fileExistsAnswers.isEmpty())
            return 2;
        const auto [button, chosen] = fileExistsAnswers.takeFirst();
        separator = chosen;
        return button;
    }

    QList<Answer> answers;   // consumed by questions, in order
    QStringList openFiles;   // what every open dialog returns
    QStringList saveAsFiles; // consumed by Save As dialogs; empty: cancelled
    QStringList saveAsPresets;
    QList<std::pair<int, int>> fileExistsAnswers; // (button, separator), consumed in order; none: Cancel
    QList<int> separatorsShown;
    QList<Asked> asked;
    int alarms = 0;
};
