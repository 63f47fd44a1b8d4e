#include "edit/TextCommands.h"

#include "app/Editor.h"

TextCommands::TextCommands(Editor &editor) : QObject(&editor), editor_(editor) {}

void TextCommands::TransformSelection(int) {}
void TextCommands::PasteQuoted() {}
void TextCommands::CopyFromPrevious(bool) {}
void TextCommands::Paragraph() {}
void TextCommands::Find() {}
void TextCommands::FindNext() {}
void TextCommands::InsertSymbol() {}
void TextCommands::InsertField(int) {}
void TextCommands::InsertDateTime(int) {}
