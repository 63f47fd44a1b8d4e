#pragma once
// Marks a document with unsaved changes where users look for it: a "*" before the caption in its
// title bar, and so in its line of the Window menu. The caption itself stays unmarked for everyone
// who finds or shows the document by it (the main window's caption, the lists of documents).
#include <QObject>
#include <QString>

class MleWindow;
class QWidget;

class UnsavedMark final : public QObject
{
    Q_OBJECT
  public:
    // The mark follows the edit control's changed state from now on.
    UnsavedMark(QWidget &window, MleWindow &mle);

    const QString &Caption() const { return caption_; }
    void SetCaption(const QString &caption);

    // The title a window with the caption shows.
    static QString Title(const QString &caption, bool unsaved);

  private:
    void Show();

    QWidget &window_;
    MleWindow &mle_;
    QString caption_;
};
