#pragma once
// The one place that hears the edit control change: each edit comes out as (position, removed
// length, inserted text with its real characters and '\n' line ends), and the changed state as it
// turns. Only this class knows where the control announces its changes. An edit inserting more
// than the feed's limit comes without its text (null), which would cost more than a copy of all.
#include "edit/TextChange.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class MleWindow;

class EditFeed final : public QObject
{
    Q_OBJECT
  public:
    using Edit = std::function<void(int position, int removed, const QString *inserted)>;
    using Modified = std::function<void(bool modified)>;

    EditFeed(MleWindow *mle, qsizetype largestText, Edit edit, Modified modified, QObject *parent);
    ~EditFeed() override;

  private:
    void OnChange(const kiv::TextChange &change);

    QPointer<MleWindow> mle_;
    qsizetype largestText_;
    Edit edit_;
    int listener_ = 0;
};
