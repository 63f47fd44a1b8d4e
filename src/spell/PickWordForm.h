#pragma once
// The suggestion form of the spelling pass: the misspelled word's suggestions in a list, an entry
// field holding the replacement, and the buttons that answer for the word. Selecting a row copies
// it into the entry field; Enter or a double click on a row presses OK.
#include "spell/SpellCheckPass.h"
#include "spell/Suggestions.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QListWidget;

class PickWordForm final : public QDialog
{
    Q_OBJECT
  public:
    // Control ids, kept as the controls' object names. The list and the Ignore button share 5001:
    // one is a QListWidget, the other a QPushButton.
    static constexpr int ListBox = 5001;
    static constexpr int EntryField = 5005;
    static constexpr int EntryLimit = 60;

    PickWordForm(QWidget *owner, const QString &word, const kiv::SuggestionTable &suggestions);

    // The button that ended the form (kiv::PickButton), and the entry field's text at OK.
    kiv::PickAnswer Answer() const { return answer_; }

    // Who answers the form: the real form unless a test has put its own answerer in place.
    using Answerer =
        std::function<kiv::PickAnswer(QWidget *owner, const QString &word, const kiv::SuggestionTable &)>;
    static void SetAnswerer(Answerer answerer);
    static kiv::PickAnswer Ask(QWidget *owner, const QString &word, const kiv::SuggestionTable &suggestions);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void Press(int button);

    QLineEdit *entry_;
    QListWidget *list_;
    kiv::PickAnswer answer_;
};
