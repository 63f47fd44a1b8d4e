#pragma once
// Puts a big text into an edit control a piece at a time: the first screenful at once, the rest
// from the event loop, so the window paints and answers while a big file comes in. Pieces end
// after a line end, so every piece but the last adds whole lines.
#include <QObject>
#include <QString>

#include <functional>

class TextLoader final : public QObject
{
    Q_OBJECT
  public:
    using Append = std::function<void(QStringView piece)>;

    TextLoader(QString text, Append append, QObject *parent);

    // Appends about `chars` characters; false once the whole text is in.
    bool Next(qsizetype chars);
    bool AtEnd() const { return at_ >= text_.size(); }
    // Carries on from the event loop until the whole text is in, then signals finished().
    void Start();
    // Appends all that is left at once.
    void Finish();
    int Percent() const { return text_.isEmpty() ? 100 : static_cast<int>(at_ * 100 / text_.size()); }

  signals:
    void progress(int percent);
    void finished();

  private:
    void Step();

    QString text_;
    qsizetype at_ = 0;
    Append append_;
};
