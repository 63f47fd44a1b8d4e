/*
 * Makes dialog buttons that click at once on their shortcut, in place of Qt's animated click.
 */
#include "ui/DialogButton.h"

#include <QShortcutEvent>
#include <QString>

namespace
{

class Button final : public QPushButton
{
  public:
    using QPushButton::QPushButton;

  protected:
    bool event(QEvent *e) override
    {
        // When several widgets share the letter, the base class only moves the focus, so no button
        // is clicked by mistake.
        if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent *>(e)->isAmbiguous()) {
            click();
            return true;
        }
        return QPushButton::event(e);
    }
};

} // namespace

QPushButton *DialogButton(QWidget *parent, int id, const char *text)
{
    auto *button = new Button(QString::fromLatin1(text), parent);
    button->setObjectName(QString::number(id));
    return button;
}
