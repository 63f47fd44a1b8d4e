#include "edit/TextLoader.h"

#include <QTimer>

namespace
{
// A piece takes some tens of milliseconds, so the window still answers at once to the eye. Each
// piece is one edit of the document, and an edit costs more the bigger the document is: much
// smaller pieces make the whole load several times slower.
constexpr qsizetype PieceChars = 512 * 1024;
} // namespace

TextLoader::TextLoader(Source source, Append append, QObject *parent)
    : QObject(parent), source_(std::move(source)), append_(std::move(append))
{
}

bool TextLoader::Next(qsizetype chars)
{
    if (AtEnd())
        return false;
    append_(source_.next(chars));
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
    if (Next(PieceChars)) {
        emit progress(source_.percent());
        QTimer::singleShot(0, this, &TextLoader::Step);
        return;
    }
    emit finished();
}

void TextLoader::Finish()
{
    if (AtEnd())
        return;
    while (Next(PieceChars * 16)) {
    }
    emit finished();
}
