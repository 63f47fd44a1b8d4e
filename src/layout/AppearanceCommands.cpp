#include "layout/AppearanceCommands.h"

#include "app/Editor.h"
#include "edit/MleWindow.h"
#include "layout/ApplyForm.h"
#include "layout/ColorForm.h"
#include "layout/QtFonts.h"
#include "layout/TabStops.h"

#include <QFontDialog>

namespace
{

bool PickFont(QWidget *owner, QFont &font)
{
    if (AppearanceCommands::pickFont)
        return AppearanceCommands::pickFont(owner, font);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, owner, QStringLiteral("Font"));
    if (ok)
        font = chosen;
    return ok;
}

} // namespace

AppearanceCommands::AppearanceCommands(Editor &editor) : editor_(editor) {}

void AppearanceCommands::FocusTopDocument()
{
    if (Document *doc = editor_.TopDocument())
        doc->Mle()->setFocus();
}

void AppearanceCommands::Colors()
{
    if (editor_.Documents().isEmpty())
        return;
    int32_t foreground = editor_.TextColor();
    int32_t background = editor_.BackgroundColor();
    if (ColorForm::Run(&editor_, foreground, background) != 1)
        return;
    bool onlyMarked = false;
    if (!ApplyForm::Run(&editor_, editor_.Documents(), editor_.TopDocument(), onlyMarked))
        return;
    editor_.SetDefaultColorValues(foreground, background);
    for (Document *doc : editor_.Documents())
        if (!onlyMarked || doc->ApplyMark()) {
            doc->Mle()->SetForeground(foreground);
            doc->Mle()->SetBackground(background);
        }
    if (!onlyMarked) {
        editor_.Settings().Set(kiv::Settings::BCOLOR, background);
        editor_.Settings().Set(kiv::Settings::FCOLOR, foreground);
    }
}

void AppearanceCommands::Font()
{
    QFont font = editor_.DocumentFont();
    if (!PickFont(&editor_, font)) {
        FocusTopDocument();
        return;
    }
    editor_.SetDocumentFont(font);
    const QList<Document *> documents = editor_.Documents();
    if (documents.isEmpty())
        return; // for the documents of this run only
    bool onlyMarked = false;
    if (ApplyForm::Run(&editor_, documents, editor_.TopDocument(), onlyMarked)) {
        for (Document *doc : editor_.Documents())
            if (!onlyMarked || doc->ApplyMark())
                doc->Mle()->SetFont(font);
        if (!onlyMarked && !editor_.Documents().isEmpty())
            editor_.Settings().SetData(kiv::Settings::WFONT,
                                       StoredRecordOf(editor_.Documents().first()->Mle()->font()));
    }
    FocusTopDocument();
}

void AppearanceCommands::TabStops()
{
    const int chosen = ::TabStops::Run(&editor_, editor_.TabStop());
    if (chosen == 0)
        return;
    editor_.SetTabStop(chosen);
    editor_.Settings().Set(kiv::Settings::TABS, chosen);
    for (Document *doc : editor_.Documents())
        doc->Mle()->SetTabStop(chosen);
}
