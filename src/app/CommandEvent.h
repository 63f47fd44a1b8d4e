#pragma once
// A command number posted to the main window, carried out after the current one ends
// (Exit in remote mode posts Save all & exit this way).
#include <QEvent>

class CommandEvent final : public QEvent
{
  public:
    static QEvent::Type EventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    explicit CommandEvent(int command) : QEvent(EventType()), command_(command) {}
    int Command() const { return command_; }

  private:
    int command_;
};
