#pragma once
// The Options menu's "Colour quotes" and "Mark misspellings": read from the settings file at
// start-up, switched by their commands, stored at once and shown at once in every document.
class wIni;

class MailViewOptions final
{
  public:
    static constexpr int ColourQuotesCommand = 710;
    static constexpr int MarkMisspellingsCommand = 711;

    // Reads QUOTECOLOR and SPELLMARK and lets the documents look words up in the shared dictionary.
    static void Start(const wIni &ini);
    // Switches the option of the command and stores it.
    static void Toggle(int command, wIni &ini);
    static bool Checked(int command);
};
