#pragma once
// The two private messages of the border adjustment, posted to a document and carried out in the
// order posted: Adjust (WM_SASHADJUST) moves the neighbours after the document's last frame
// change, Release (WM_SASHRELEASE) ends the suspension of adjustments.
#include <QEvent>

class SashEvent final : public QEvent
{
  public:
    static QEvent::Type Adjust()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    static QEvent::Type Release()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    explicit SashEvent(QEvent::Type type) : QEvent(type) {}
};
