#pragma once
// The Paragraph Formatting Options form: its buttons rewrite the selection of one edit control
// (Remove CR's, Rewrap, Indent, and adding or removing one level of quoting), and it edits the
// wrap width and the indent that Rewrap and Indent use. It stays open until Done; the result of
// each button stays selected, so buttons can follow one another on the same text.
#include <QDialog>
#include <QPointer>

class MleWindow;
class QComboBox;
class QLineEdit;
class wIni;

class FormatForm final : public QDialog
{
    Q_OBJECT
  public:
    // Control ids, kept as the controls' object names.
    static constexpr int RemoveCrButton = 10501;
    static constexpr int RemoveQuotingButton = 10502;
    static constexpr int RewrapButton = 10503;
    static constexpr int IndentButton = 10504;
    static constexpr int AddQuotingButton = 10505;
    static constexpr int RewrapQuotedButton = 10508;
    static constexpr int WrapField = 752;
    static constexpr int IndentField = 10506;
    static constexpr int QuoteBox = 10507;
    static constexpr int DoneButton = 2;
    static constexpr int HelpButton = 998;
    static constexpr int QuoteStringLimit = 20;

    // Placed where it was last moved to (section "Format" of the settings), else over its owner;
    // every move is stored there.
    FormatForm(MleWindow &mle, int wrapAt, int indent, wIni &settings, QWidget *owner);

    // The values of the fields as of the last button (Done included). The quote string opens as
    // stored and is stored whenever a button finds it changed.
    int WrapAt() const { return wrapAt_; }
    int Indent() const { return indent_; }
    QString QuoteString() const { return quote_; }

    void done(int result) override;

    // The quote string stored in the settings, the default "> " when none is.
    static QString StoredQuoteString(const wIni &settings);

  protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

  private:
    void Act(int button);
    void ReadFields();
    static void ReadNumber(QLineEdit *field, int &value);

    QPointer<MleWindow> mle_; // the document may be closed by a remote command meanwhile
    wIni &settings_;
    QLineEdit *wrapField_;
    QLineEdit *indentField_;
    QComboBox *quoteBox_;
    int wrapAt_;
    int indent_;
    QString quote_;
    bool shown_ = false;
};
