#pragma once
// What a screen reader sees of the edit control on its own engine: an editable multi-line text with
// its caret and selection, read through QAccessibleTextInterface a piece at a time.
#include <QAccessibleWidget>

class MleWindow;

class MleWindowAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
  public:
    explicit MleWindowAccessible(MleWindow *view);
    // Installed once; answers for every MleWindow.
    static QAccessibleInterface *Factory(const QString &className, QObject *object);

    void *interface_cast(QAccessible::InterfaceType t) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

  private:
    MleWindow *View() const;
};
