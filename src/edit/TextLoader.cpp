#include "edit/TextLoader.h"

#include <QTimer>

#include <new>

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
    if (failed_ || AtEnd())
        return false;
    // An exception thrown from here would leave the event loop and end the program, with the
    // other documents' unsaved work.
    try {
        append_(source_.next(chars));
    } catch (const std::bad_alloc &) {
        return Failed();
    }
    return !AtEnd();
}

bool TextLoader::Failed()
{
    failed_ = true;
    emit failed();
    return false;
}

void TextLoader::Start()
{
    QTimer::singleShot(0, this, &TextLoader::Step);
}

void TextLoader::Step()
{
    if (failed_ || AtEnd())
        return; // finished already, by Finish
    if (Next(PieceChars)) {
        emit progress(source_.percent());
        QTimer::singleShot(0, this, &TextLoader::Step);
        return;
    }
    if (!failed_)
        emit finished();
}

void TextLoader::Finish()
{
    if (failed_ || AtEnd())
        return;
    while (Next(PieceChars * 16)) {
    }
    if (!failed_)
        emit finished();
}
