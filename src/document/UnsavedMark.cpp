/*
 * Keeps a window's title in step with its editor: a new caption and a change of the modified state
 * both lead to Show, which rebuilds the title from the unmarked caption.
 */
#include "document/UnsavedMark.h"

#include "edit/MleWindow.h"

UnsavedMark::UnsavedMark(QWidget &window, MleWindow &mle) : QObject(&window), window_(window), mle_(mle)
{
    connect(&mle_, &MleWindow::modificationChanged, this, &UnsavedMark::Show);
}

void UnsavedMark::SetCaption(const QString &caption)
{
    caption_ = caption;
    Show();
}

QString UnsavedMark::Title(const QString &caption, bool unsaved)
{
    return unsaved ? QLatin1Char('*') + caption : caption;
}

void UnsavedMark::Show()
{
    window_.setWindowTitle(Title(caption_, mle_.GetModified()));
}
