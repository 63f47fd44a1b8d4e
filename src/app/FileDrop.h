#pragma once
// Files dragged from a file manager onto the main window open as Open opens them.
#include <QObject>
#include <QStringList>

class Editor;
class QMimeData;

class FileDrop final : public QObject
{
  public:
    // Watches the main window and its desktop area for dropped files.
    explicit FileDrop(Editor &editor);

    // The local files among the dragged items, in their order; empty when there are none.
    static QStringList LocalFiles(const QMimeData *data);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    Editor &editor_;
};
