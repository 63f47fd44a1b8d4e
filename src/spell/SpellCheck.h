#pragma once
// The Tools menu's spelling commands (File from beginning, Rest of file, Block, Word): one pass
// of kiv::SpellCheckPass over the top document, asking about each misspelled word in the
// suggestion form. The corrections of a pass are one undo step; a read-only text never changes.
class Workspace;

class SpellCheck final
{
  public:
    // Runs the pass of a command (603-606); false when there is no document or no main dictionary
    // (the alarm then sounds).
    static bool CheckSpelling(Workspace &workspace, int command);
};
