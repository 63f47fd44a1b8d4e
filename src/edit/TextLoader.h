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
    // Where the text comes from: the next piece of about `size` characters, whether all of it
    // has been taken, and how far it has come, 0 to 100.
    struct Source {
        std::function<QString(qsizetype size)> next;
        std::function<bool()> atEnd;
        std::function<int()> percent;
    };
    using Append = std::function<void(const QString &piece)>;

    TextLoader(Source source, Append append, QObject *parent);

    // Appends about `chars` characters; false once the whole text is in.
    bool Next(qsizetype chars);
    bool AtEnd() const { return source_.atEnd(); }
    // Carries on from the event loop until the whole text is in, then signals finished().
    void Start();
    // Appends all that is left at once.
    void Finish();
    bool HasFailed() const { return failed_; }

  signals:
    void progress(int percent);
    void finished();
    // The memory ran out on the way: nothing more comes.
    void failed();

  private:
    void Step();
    bool Failed();

    bool failed_ = false;

    Source source_;
    Append append_;
};
