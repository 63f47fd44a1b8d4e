/*
 * Opens files dragged onto the main window as documents. One event filter serves two widgets, and
 * it asks LocalFiles for the paths both while the drag hovers and at the drop, so items without a
 * local file are left to the widget's own handling.
 */
#include "app/FileDrop.h"

#include "app/Editor.h"
#include "platform/QtFileName.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QUrl>

FileDrop::FileDrop(Editor &editor) : QObject(&editor), editor_(editor)
{
    // The desktop must already exist here, because its viewport, not the scroll area around it,
    // receives the drag events.
    for (QWidget *target : {static_cast<QWidget *>(&editor), editor.Desktop()->viewport()}) {
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }
}

QStringList FileDrop::LocalFiles(const QMimeData *data)
{
    QStringList files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            continue;
        // The path's own bytes: toLocalFile would turn a name that is not UTF-8 into another one.
        const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        // Percent-encoded text is plain ASCII, so toLatin1 loses nothing: "/a%20%E9" becomes "/a",
        // a space and the single byte E9.
        files << kiv::FileNameToQString(bytes.toStdString());
    }
    return files;
}

bool FileDrop::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (LocalFiles(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList files = LocalFiles(drop->mimeData());
        if (files.isEmpty())
            return false;
        drop->acceptProposedAction();
        // As Open: each file enters the recent files, and the first that fails ends the drop.
        for (const QString &file : files) {
            if (!editor_.OpenDocument(file, false))
                break;
            editor_.AddRecentFile(file);
        }
        // The drop counts as handled even when a file failed to open.
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
