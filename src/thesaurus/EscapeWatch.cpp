/*
 * Lets a blocking search on the main thread notice Escape: an application-wide event filter
 * swallows input while Pressed pumps the event loop and reports the remembered key. The filter is
 * installed for just the lifetime of the watch.
 */
#include "thesaurus/EscapeWatch.h"

#include "thesaurus/Thesaurus.h"

#include <QCoreApplication>
#include <QKeyEvent>

EscapeWatch::EscapeWatch()
{
    QCoreApplication::instance()->installEventFilter(this);
}

EscapeWatch::~EscapeWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool EscapeWatch::Pressed()
{
    QCoreApplication::processEvents();
    return pressed_;
}

bool EscapeWatch::Search(kiv::Thesaurus &thesaurus, const std::function<bool()> &search)
{
    EscapeWatch watch;
    thesaurus.SetEscapeCheck([&watch] { return watch.Pressed(); });
    const bool found = search();
    // The check refers to the local watch, so it is removed before the watch is destroyed.
    thesaurus.SetEscapeCheck({});
    return found;
}

bool EscapeWatch::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            pressed_ = true;
        // Other keys are swallowed too.
        return true;
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}
