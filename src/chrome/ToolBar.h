#pragma once
// The strip of seventeen picture buttons along one edge of the main window. A button sends the
// same command number as the menu item it stands for; the control under the mouse pointer is
// reported so that the status bar can show its hint.
#include <QToolBar>
#include <functional>

class QAbstractButton;
class QMainWindow;

class ToolBar final : public QToolBar
{
    Q_OBJECT
  public:
    using Report = std::function<void(int)>;

    // Builds the bar at TBLOC `location` and attaches it to the frame's edge. A button's click
    // goes to `command`; the id of the control under the pointer (a button's command, the bar's
    // own id) goes to `pointer`.
    ToolBar(QMainWindow &frame, int location, Report command, Report pointer);

    int Location() const { return location_; }
    bool Vertical() const;
    Qt::ToolBarArea Area() const;
    // The button that sends a command (null when the bar has none).
    QAbstractButton *Button(int command) const;

    // The picture of a button as an icon: the 19 x 19 pixels, and each doubled for a scale
    // factor of 2 so that it stays sharp; the same in every state.
    static QIcon Picture(const char *const *xpm);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void PlaceButtons();

    int location_;
    Report pointer_;
    QList<QAbstractButton *> buttons_;
};
