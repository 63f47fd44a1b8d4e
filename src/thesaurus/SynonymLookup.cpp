/*
 * Runs one synonym lookup from start to end: copies the cursor's line out of the top document,
 * finds the word in it, searches the thesaurus and lets the form decide what happens to the line.
 * The change is worked out on the copied line and written back as a whole line, so the word's
 * offsets only have to fit that copy. The thesaurus object lives for one call, and the form is
 * handed the same object with its search state. Once a lookup has run, the selection and the focus
 * are put back, unless the window has gone.
 */
#include "thesaurus/SynonymLookup.h"

#include "chrome/StatusBar.h"
#include "document/Document.h"
#include "edit/MleWindow.h"
#include "platform/DataFiles.h"
#include "platform/QtText.h"
#include "thesaurus/EscapeWatch.h"
#include "thesaurus/PickSynonymForm.h"
#include "thesaurus/SynonymChange.h"
#include "thesaurus/Thesaurus.h"
#include "ui/Prompter.h"
#include "ui/Workspace.h"

#include <QPointer>

namespace
{

// Line n replaced by `line`, as one step for Undo.
void ReplaceLine(MleWindow &mle, int n, const std::u16string &line)
{
    const int start = mle.CharFromLine(n);
    if (start < 0)
        return;
    mle.DisableUpdate();
    // The range runs to the line's last character: a line at 40 with length 10 is replaced from 40
    // to 49.
    mle.ReplaceText(start, start + mle.GetLineLength(start) - 1, ToQString(line));
    mle.EnableUpdate();
}

} // namespace

bool SynonymLookup::LookUpSynonyms(Workspace &workspace)
{
    Document *doc = workspace.TopDocument();
    if (!doc)
        return false;
    kiv::Thesaurus thesaurus(kiv::RecordedProgramDirectory());
    if (!thesaurus.IsOpen()) {
        Prompter::Current().Alarm();
        return false;
    }
    MleWindow &mle = *doc->Mle();
    StatusBar *status = workspace.StatusBarWidget();
    // Restored as they are now, not as an edit of the line would move them.
    const int savedAnchor = mle.GetAnchor();
    const int savedPosition = mle.GetCursorPosition();
    const int lineNumber = mle.LineFromChar(savedPosition);
    QString lineText;
    mle.LineText(lineText, lineNumber);
    const std::u16string line = lineText.toStdU16String();
    // The cursor is passed as an offset in the line: position 57 in a line that starts at 50 gives
    // 7.
    const auto word =
        kiv::FindWordAtCursor(line, static_cast<std::size_t>(savedPosition - mle.CharFromLine(lineNumber)));

    bool found = false;
    std::u16string searchWord;
    if (word) {
        searchWord = kiv::SearchWord(line, *word);
        status->ShowMessage(QStringLiteral("Searching ..."));
        status->repaint();
        // The headword search goes first, and FindMore runs only when it misses. LookUp has then
        // reset the search, so FindMore starts at block 1.
        found = EscapeWatch::Search(thesaurus, [&] {
            std::u16string copy = searchWord;
            return thesaurus.LookUp(searchWord) || thesaurus.FindMore(copy);
        });
        status->ShowMessage({});
    }
    if (!found) {
        Prompter::Current().Alarm();
    } else {
        PickSynonymForm form(&workspace.Window(), searchWord, thesaurus,
                             [status](const QString &text) { status->ShowMessage(text); });
        const QPointer<MleWindow> alive(&mle);
        const int result = form.Run();
        if (!alive)
            return true; // the document was closed while the form was up (a remote command)
        const auto action = static_cast<kiv::SynonymAction>(result);
        const bool changes = action == kiv::SynonymAction::Replace || action == kiv::SynonymAction::Insert ||
                             action == kiv::SynonymAction::Append;
        // A text opened for viewing only is never changed; the form still served to browse.
        if (changes && !mle.GetReadOnly())
            ReplaceLine(mle, lineNumber,
                        kiv::ChangeLine(line, *word, action,
                                        kiv::CaseLike(*word, form.Replacement().toStdU16String())));
    }
    status->ShowMessage({});
    mle.SetSelection(savedAnchor, savedPosition);
    mle.setFocus();
    return true;
}
