#pragma once
// The one place that hears the edit control change: each edit comes out as (position, removed
// length, inserted text with its real characters and '\n' line ends), and the changed state as it
// turns. Only this class knows where the control announces its changes.
#include <QObject>
#include <QString>

#include <functional>

class MleWindow;

class EditFeed final : public QObject
{
    Q_OBJECT
  public:
    using Edit = std::function<void(int position, int removed, const QString &inserted)>;
    using Modified = std::function<void(bool modified)>;

    EditFeed(MleWindow *mle, Edit edit, Modified modified, QObject *parent);

  private:
    void OnContentsChange(int position, int removed, int added);

    MleWindow *mle_;
    Edit edit_;
};
