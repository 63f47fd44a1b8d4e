#pragma once
// One command text from the pipe, posted from the pipe thread to the main thread, which owns it
// from then on.
#include <QEvent>
#include <string>
#include <utility>

class PipeCommandEvent final : public QEvent
{
  public:
    static QEvent::Type EventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    explicit PipeCommandEvent(std::string command) : QEvent(EventType()), command_(std::move(command)) {}
    const std::string &Command() const { return command_; }

  private:
    std::string command_;
};
