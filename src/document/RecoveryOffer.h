#pragma once
// At every start: the records of unsaved text and the backups of cut-short saves that no running
// editor holds are offered back, one "Recover" box each. Yes opens the text as an unsaved change
// (the file on disk is not touched); No puts the record aside in discarded/ for a week; Cancel
// leaves it for the next start. A damaged record is reported and put aside.
class Workspace;

class RecoveryOffer
{
  public:
    static void Run(Workspace &workspace);
};
