#include "edit/TextLoader.h"

#include <QElapsedTimer>
#include <QTimer>

namespace
{
// Small enough that a piece takes a few milliseconds; each turn of the event loop appends pieces
// for about a frame and a half, then lets the window paint and take input.
constexpr qsizetype PieceChars = 16 * 1024;
constexpr qint64 TurnMs = 25;
} // namespace

TextLoader::TextLoader(QString text, Append append, QObject *parent)
    : QObject(parent), text_(std::move(text)), append_(std::move(append))
{
}

bool TextLoader::Next(qsizetype chars)
{
    if (AtEnd())
        return false;
    qsizetype end = at_ + chars;
    if (end >= text_.size()) {
        end = text_.size();
    } else {
        // Whole lines only; a line longer than the piece goes in whole.
        const qsizetype lf = text_.indexOf(QLatin1Char('\n'), end - 1);
        end = lf < 0 ? text_.size() : lf + 1;
    }
    const qsizetype from = at_;
    at_ = end;
    append_(QStringView(text_).sliced(from, end - from));
    if (AtEnd())
        text_ = QString(); // the document holds it now
    return !AtEnd();
}

void TextLoader::Start()
{
    QTimer::singleShot(0, this, &TextLoader::Step);
}

void TextLoader::Step()
{
    if (AtEnd())
        return; // finished already, by Finish
    QElapsedTimer turn;
    turn.start();
    while (Next(PieceChars) && turn.elapsed() < TurnMs) {
    }
    if (!AtEnd()) {
        emit progress(Percent());
        QTimer::singleShot(0, this, &TextLoader::Step);
        return;
    }
    emit finished();
}

void TextLoader::Finish()
{
    if (AtEnd())
        return;
    Next(text_.size());
    emit finished();
}
