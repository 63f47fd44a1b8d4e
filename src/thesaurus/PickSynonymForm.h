#pragma once
// The synonym form (dialog 5100): the lists of the levels the user has browsed, one at a time.
// More fetches the next record in which the word occurs, Look up the record of the selected row,
// Previous list goes back a level; Replace, Insert and Append end the form with the selected row.
#include "thesaurus/SynonymLevels.h"

#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kiv
{
class Thesaurus;
}

class PickSynonymForm final : public QDialog
{
    Q_OBJECT
  public:
    static constexpr int ReplaceButton = 1;
    static constexpr int CancelButton = 2;
    static constexpr int InsertButton = 5101;
    static constexpr int AppendButton = 5102;
    static constexpr int MoreButton = 5103;
    static constexpr int LookUpButton = 5104;
    static constexpr int PreviousButton = 5106;
    static constexpr int ListId = 5001;
    static constexpr int EntryId = 5005;
    static constexpr int LevelId = 5006;
    static constexpr int SearchMessageId = 5008;

    // Shows a message while a search runs, and clears it (empty text) afterwards.
    using StatusMessage = std::function<void(const QString &)>;
    // Stands in for the modal run: gets the form shown and answers once it has worked it.
    using RunHook = std::function<void(PickSynonymForm &)>;

    // Level 1 is the word and the thesaurus's current record.
    PickSynonymForm(QWidget *owner, const std::u16string &word, kiv::Thesaurus &thesaurus,
                    StatusMessage statusMessage = {});

    // Runs the form modally (or through the hook); answers the button that ended it: 1 replace,
    // 5101 insert, 5102 append, anything else leaves the text alone.
    int Run();
    // The row chosen when the form ended with Replace, Insert or Append.
    const QString &Replacement() const { return replacement_; }
    const kiv::SynonymLevels &Levels() const { return levels_; }

    static void SetRunHook(RunHook hook);

  private:
    void PushLevel(const std::u16string &word, const std::u16string &record);
    void PopLevel();
    void ShowLevel();
    void Init();
    void PushButtonCommand(int id);
    void More();
    void LookUp();
    void PreviousList();
    void NotFound();
    void SearchLevel(std::u16string word, const std::function<bool(std::u16string &)> &search);
    QString SelectedRow() const;
    void SetSearching(bool on);

    kiv::Thesaurus &thesaurus_;
    StatusMessage statusMessage_;
    kiv::SynonymLevels levels_;
    QString replacement_;
    QLineEdit *entry_;
    QListWidget *list_;
    QLabel *level_;
    QLabel *searchMessage_;
    QPushButton *previous_;
};
