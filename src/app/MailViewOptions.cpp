/*
 * Keeps two display switches in step between the settings and the highlighter. MailHighlighter
 * holds the current values, and Toggle and Checked read them from there, so Start must run first
 * to load the stored ones.
 */
#include "app/MailViewOptions.h"

#include "edit/MailHighlighter.h"
#include "spell/SharedDictionary.h"
#include "ui/wIni.h"

void MailViewOptions::Start(const wIni &ini)
{
    kiv::MailLineFormat::Options options;
    // Any nonzero setting counts as on; Toggle writes back only 0 or 1.
    options.colourQuotes = ini.Get(kiv::Settings::QUOTECOLOR) != 0;
    options.markMisspellings = ini.Get(kiv::Settings::SPELLMARK) != 0;
    MailHighlighter::SetOptions(options);
    // Found anew for each main window: the data folder is decided before it is built.
    kiv::SharedDictionary::Instance().Refresh();
    MailHighlighter::SetFinder(&kiv::SharedDictionary::Instance());
}

void MailViewOptions::Toggle(int command, wIni &ini)
{
    kiv::MailLineFormat::Options options = MailHighlighter::Options();
    if (command == ColourQuotesCommand) {
        options.colourQuotes = !options.colourQuotes;
        ini.Set(kiv::Settings::QUOTECOLOR, options.colourQuotes ? 1 : 0);
    } else if (command == MarkMisspellingsCommand) {
        options.markMisspellings = !options.markMisspellings;
        ini.Set(kiv::Settings::SPELLMARK, options.markMisspellings ? 1 : 0);
    }
    // Another command number changes and stores nothing, and the same options are set again.
    MailHighlighter::SetOptions(options);
}

bool MailViewOptions::Checked(int command)
{
    const kiv::MailLineFormat::Options options = MailHighlighter::Options();
    // Every number except ColourQuotesCommand answers for the misspelling marks.
    return command == ColourQuotesCommand ? options.colourQuotes : options.markMisspellings;
}
