#pragma once
// The Options menu's Colors, Font and Tabstops: each choice becomes the default that new documents
// take and goes to the open documents chosen in "Apply changes" (the tab stop to all of them). It
// is stored in the settings file when it went to every document (the tab stop always).
#include <QFont>
#include <functional>

class Workspace;
class QWidget;

class AppearanceCommands
{
  public:
    explicit AppearanceCommands(Workspace &workspace);

    void Colors();
    void Font();
    void TabStops();

    // The font dialog: true and the font chosen in `font` (which holds the current one) on OK.
    // Tests answer it here; by default it is the toolkit's font dialog.
    static inline std::function<bool(QWidget *owner, QFont &font)> pickFont;

  private:
    void FocusTopDocument();

    Workspace &workspace_;
};
