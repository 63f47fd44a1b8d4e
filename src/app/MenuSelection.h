#pragma once
// The paragraph a pull-down selects when it opens with nothing selected, so that its commands act
// on it. When the pull-down closes with no command chosen, the cursor goes back where it was:
// otherwise the next key typed would replace the paragraph.
#include <QObject>
#include <QPointer>

class MleWindow;
class QMenu;

class MenuSelection final : public QObject
{
    Q_OBJECT
  public:
    explicit MenuSelection(QMenu &menu);

    // Selects the paragraph at the cursor of an edit control with nothing selected; true when
    // text is selected afterwards.
    bool SelectParagraph(MleWindow &mle);

  private:
    void Restore();

    QPointer<MleWindow> mle_;
    int cursor_ = 0;
    std::pair<int, int> made_;
    bool chosen_ = false;
};
