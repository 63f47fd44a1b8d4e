#pragma once
// What every new document takes from the main window: its colours (colour values), font, tab
// stop in pixels and word wrap. The appearance commands change them.
#include <QFont>

struct DocumentDefaults {
    int textColor = 0;
    int backgroundColor = 0;
    QFont font;
    int tabStop = 64;
    bool wordWrap = true;
};
