#pragma once
// The Find dialog: the search text, the replacement and the case flag, and which of Search,
// Replace and Replace All was chosen. It searches nothing itself; the caller acts on the choice.
#include <QDialog>

class QCheckBox;
class QLineEdit;

class SearchDlg final : public QDialog
{
    Q_OBJECT
  public:
    enum class Action { Cancel, Search, Replace, ReplaceAll };

    // Control ids, kept as the controls' object names.
    static constexpr int SearchField = 267;
    static constexpr int ReplaceField = 268;
    static constexpr int CaseBox = 269;
    static constexpr int SearchButton = 270;
    static constexpr int ReplaceButton = 271;
    static constexpr int ReplaceAllButton = 272;
    static constexpr int CancelButton = 260;

    // Opens with the last search text, replacement and case flag.
    SearchDlg(const QString &search, const QString &replace, bool caseSensitive, QWidget *owner);

    Action Chosen() const { return chosen_; }
    // Keeps the fields (search text, replacement, case flag) for every button but Cancel.
    void Store(QString &search, QString &replace, bool &caseSensitive) const;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void Finish(Action action);

    QLineEdit *search_;
    QLineEdit *replace_;
    QCheckBox *case_;
    Action chosen_ = Action::Cancel;
};
