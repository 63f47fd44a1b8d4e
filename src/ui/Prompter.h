#pragma once
// Every question, message box, file dialog and alarm goes through this one interface, so that
// tests can answer them and read their texts.
#include <QString>
#include <QStringList>

class QWidget;

class Prompter
{
  public:
    enum class Icon { None, Information, Warning, Question };
    // YesNo has No as its default button: for questions where going on does harm.
    enum class Buttons { Ok, YesNoCancel, YesNo };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~Prompter() = default;
    virtual Answer Ask(QWidget *owner, const QString &title, const QString &text, Buttons buttons,
                       Icon icon) = 0;
    // The files chosen in an open dialog, in the order given; empty when cancelled.
    virtual QStringList OpenFiles(QWidget *owner, const QString &title, bool multiple) = 0;
    // The file chosen in a Save As dialog; empty when cancelled.
    // Write to file asks about an existing file itself, so it turns the dialog's question off.
    virtual QString SaveAsFile(QWidget *owner, const QString &title, const QString &preset,
                               bool confirmOverwrite) = 0;
    virtual void Alarm() = 0;
    // The write-to form for an existing file: answers the number of the push button that ended it
    // (5102 append, 701 overwrite, 2 cancel) and, on any button, the separator chosen (0, 1, 2).
    virtual int FileExists(QWidget *owner, int &separator) = 0;

    // The one prompter of the program; tests put their own in place.
    static Prompter &Current();
    static void Install(Prompter *prompter);

    // The file error box: title "Error", an OK button and the warning icon.
    static void FileError(QWidget *owner, const QString &text);
    // The error box: text cut to 79 characters, title "ERROR", OK, no icon.
    static void ErrorBox(QWidget *owner, const QString &text);
};

// The real dialogs.
class QtPrompter final : public Prompter
{
  public:
    Answer Ask(QWidget *owner, const QString &title, const QString &text, Buttons buttons,
               Icon icon) override;
    QStringList OpenFiles(QWidget *owner, const QString &title, bool multiple) override;
    QString SaveAsFile(QWidget *owner, const QString &title, const QString &preset,
                       bool confirmOverwrite) override;
    void Alarm() override;
    int FileExists(QWidget *owner, int &separator) override;
};
