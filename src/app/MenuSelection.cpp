#include "app/MenuSelection.h"

#include "edit/MleWindow.h"

#include <QMenu>
#include <QTimer>

MenuSelection::MenuSelection(QMenu &menu) : QObject(&menu)
{
    connect(&menu, &QMenu::triggered, this, [this] { chosen_ = true; });
    // A chosen item runs after the pull-down has closed: whether one was chosen is known only once
    // the events of the close have been handled.
    connect(&menu, &QMenu::aboutToHide, this,
            [this] { QTimer::singleShot(0, this, &MenuSelection::Restore); });
}

bool MenuSelection::SelectParagraph(MleWindow &mle)
{
    mle_ = nullptr;
    chosen_ = false;
    const auto [first, last] = mle.GetSelection();
    if (first != last)
        return true;
    const int cursor = mle.GetCursorPosition();
    if (!mle.SelectParagraph())
        return false;
    mle_ = &mle;
    cursor_ = cursor;
    made_ = mle.GetSelection();
    return true;
}

void MenuSelection::Restore()
{
    MleWindow *mle = mle_;
    mle_ = nullptr;
    // Left as it is when a command ran, or when the selection is no longer the one made here.
    if (!mle || chosen_ || mle->GetSelection() != made_)
        return;
    mle->SetCursorPosition(cursor_);
}
