#pragma once
// The Thesaurus command: looks up the word at the cursor of the top document, lets the user pick
// a synonym in the synonym form, and puts it in place of the word, in front of it or behind it.
class Workspace;

class SynonymLookup
{
  public:
    // True when the lookup ran (found or not); false without a document or a thesaurus file.
    static bool LookUpSynonyms(Workspace &workspace);
};
