#pragma once
// The strip along the bottom of the main window: the cursor position of the active document on
// the left, messages and tool-bar hints on the right.
#include <QStatusBar>

class QLabel;

class StatusBar final : public QStatusBar
{
    Q_OBJECT
  public:
    explicit StatusBar(QWidget *parent = nullptr);

    // Line and column counted from 0; shown from 1.
    void ShowPosition(long line, long column);
    // With no document open there is no position. A caller still waiting for the edit gets it
    // back with Save all & exit: its key, when one is given, is named in the message panel.
    void ShowNoDocument(const QString &saveAllKey);
    void ShowMessage(const QString &text);
    // The hint of the control under the mouse pointer (tool-bar buttons); shown once per control.
    void ShowHint(int controlId);

    QString PositionText() const;
    QString MessageText() const;

  private:
    QLabel *position_;
    QLabel *message_;
    int lastHintId_ = 0;
};
