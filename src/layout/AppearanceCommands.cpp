/*
 * Runs the colour, font and tab stop commands: each asks through a dialog, updates the workspace
 * defaults and passes the choice on to open documents. Colours and fonts go through a second form
 * that can limit them to marked documents, and such a limited choice is not written to the
 * settings. Tab stops skip that form and reach every document.
 */
#include "layout/AppearanceCommands.h"

#include "document/Document.h"
#include "edit/MleWindow.h"
#include "layout/ApplyForm.h"
#include "layout/ColorForm.h"
#include "layout/QtFonts.h"
#include "layout/TabStops.h"
#include "ui/DocumentDefaults.h"
#include "ui/Workspace.h"
#include "ui/wIni.h"

#include <QFontDialog>

namespace
{

bool PickFont(QWidget *owner, QFont &font)
{
    // A picker set here takes the place of the dialog and decides the result by itself.
    if (AppearanceCommands::pickFont)
        return AppearanceCommands::pickFont(owner, font);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, owner, QStringLiteral("Font"));
    if (ok)
        font = chosen;
    return ok;
}

} // namespace

AppearanceCommands::AppearanceCommands(Workspace &workspace) : workspace_(workspace) {}

void AppearanceCommands::FocusTopDocument()
{
    if (Document *doc = workspace_.TopDocument())
        doc->Mle()->setFocus();
}

void AppearanceCommands::Colors()
{
    if (workspace_.Documents().isEmpty())
        return;
    DocumentDefaults &defaults = workspace_.Defaults();
    // The form works on local copies, so giving up at either form leaves the defaults as they
    // were.
    int32_t foreground = defaults.textColor;
    int32_t background = defaults.backgroundColor;
    if (ColorForm::Run(&workspace_.Window(), foreground, background) != 1)
        return;
    bool onlyMarked = false;
    if (!ApplyForm::Run(&workspace_.Window(), workspace_.Documents(), workspace_.TopDocument(), onlyMarked))
        return;
    defaults.textColor = foreground;
    defaults.backgroundColor = background;
    for (Document *doc : workspace_.Documents())
        if (!onlyMarked || doc->ApplyMark()) {
            doc->Mle()->SetForeground(foreground);
            doc->Mle()->SetBackground(background);
        }
    if (!onlyMarked) {
        workspace_.Settings().Set(kiv::Settings::BCOLOR, background);
        workspace_.Settings().Set(kiv::Settings::FCOLOR, foreground);
    }
}

void AppearanceCommands::Font()
{
    QFont font = workspace_.Defaults().font;
    if (!PickFont(&workspace_.Window(), font)) {
        FocusTopDocument();
        return;
    }
    // Set before the second form, so cancelling there still keeps the new default font, unlike in
    // Colors.
    workspace_.Defaults().font = font;
    const QList<Document *> documents = workspace_.Documents();
    if (documents.isEmpty())
        return; // for the documents of this run only
    bool onlyMarked = false;
    if (ApplyForm::Run(&workspace_.Window(), documents, workspace_.TopDocument(), onlyMarked)) {
        for (Document *doc : workspace_.Documents())
            if (!onlyMarked || doc->ApplyMark())
                doc->Mle()->SetFont(font);
        // first() needs a non-empty list, hence the test. The record comes from the font the first
        // document's view reports after the change.
        if (!onlyMarked && !workspace_.Documents().isEmpty())
            workspace_.Settings().SetData(kiv::Settings::WFONT,
                                          StoredRecordOf(workspace_.Documents().first()->Mle()->font()));
    }
    FocusTopDocument();
}

void AppearanceCommands::TabStops()
{
    // The leading :: is needed because inside this class plain TabStops names the method. A result
    // of 0 ends the command before anything is stored.
    const int chosen = ::TabStops::Run(&workspace_.Window(), workspace_.Defaults().tabStop);
    if (chosen == 0)
        return;
    workspace_.Defaults().tabStop = chosen;
    workspace_.Settings().Set(kiv::Settings::TABS, chosen);
    for (Document *doc : workspace_.Documents())
        doc->Mle()->SetTabStop(chosen);
}
