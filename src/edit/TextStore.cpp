#include "edit/TextStore.h"

#include "edit/TextSearch.h"

#include <algorithm>
#include <vector>

namespace kiv
{

TextStore::TextStore()
{
    buffer_.AddListener([this](const TextChange &change) {
        anchor_ = Carried(anchor_, change);
        cursor_ = Carried(cursor_, change);
        modified_ = true;
    });
}

size_t TextStore::Carried(size_t at, const TextChange &change)
{
    // As a cursor of the old control moves: past a change it shifts; inside what was removed it
    // goes to where the change was; an insertion at the cursor pushes it along.
    if (at < change.position)
        return at;
    if (at >= change.position + change.removed && (change.removed > 0 || at > change.position))
        return at - change.removed + change.inserted;
    return change.position + change.inserted;
}

size_t TextStore::Clamp(int p) const
{
    return static_cast<size_t>(std::clamp(p, 0, GetNumChars()));
}

std::pair<int, int> TextStore::GetSelection() const
{
    return {static_cast<int>(std::min(anchor_, cursor_)), static_cast<int>(std::max(anchor_, cursor_))};
}

void TextStore::SetSelection(int anchor, int cursor)
{
    anchor_ = Clamp(anchor);
    cursor_ = Clamp(cursor);
}

void TextStore::MoveCursor(int p)
{
    cursor_ = Clamp(p);
}

int TextStore::LineFromChar(int p) const
{
    return static_cast<int>(buffer_.LineOfPosition(Clamp(p)));
}

int TextStore::CharFromLine(int n) const
{
    if (n < 0 || n >= GetNumLines())
        return -1;
    return static_cast<int>(buffer_.LineStart(static_cast<size_t>(n)));
}

int TextStore::GetLineLength(int p) const
{
    const size_t line = buffer_.LineOfPosition(Clamp(p));
    // The last line counts a line end too, as every line of the old control did.
    return static_cast<int>(buffer_.LineEnd(line) - buffer_.LineStart(line) + 1);
}

void TextStore::Edit(size_t position, size_t removed, std::u16string_view text, UndoHistory::Join join)
{
    position = std::min(position, buffer_.Length());
    removed = std::min(removed, buffer_.Length() - position);
    if (removed == 0 && text.empty())
        return;
    if (recording_)
        history_.Record(position, buffer_.Contiguous(position, position + removed), text.size(), join);
    buffer_.Replace(position, removed, text);
}

void TextStore::DeleteString(int first, int last)
{
    const size_t from = Clamp(first);
    const size_t to = std::clamp<size_t>(static_cast<size_t>(std::max(last, -1) + 1), from, buffer_.Length());
    Edit(from, to - from, {});
}

int TextStore::ReplaceText(int first, int last, std::u16string_view text)
{
    const size_t from = Clamp(first);
    const size_t to = std::clamp(Clamp(last), from, buffer_.Length());
    // Read in place: a rewrap of a whole big text makes no copy of it to compare.
    const std::u16string_view old = buffer_.Contiguous(from, to);
    // The common start and end stay as they are; neither cut splits a surrogate pair.
    size_t head = 0;
    const size_t shorter = std::min(old.size(), text.size());
    while (head < shorter && old[head] == text[head])
        ++head;
    auto high = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    auto low = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    if (head > 0 && head < shorter && high(text[head - 1]))
        --head;
    size_t tail = 0;
    while (tail < shorter - head && old[old.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    if (tail > 0 && tail < shorter - head && low(text[text.size() - tail]))
        --tail;
    history_.BeginStep();
    Edit(from + head, old.size() - head - tail, text.substr(head, text.size() - head - tail));
    history_.EndStep();
    return static_cast<int>(from + text.size());
}

void TextStore::ClearSelection()
{
    const auto [first, last] = GetSelection();
    Edit(static_cast<size_t>(first), static_cast<size_t>(last - first), {});
}

void TextStore::AddString(std::u16string_view text, UndoHistory::Join join)
{
    const auto [first, last] = GetSelection();
    if (first != last || join == UndoHistory::Join::None) {
        history_.BeginStep();
        Edit(static_cast<size_t>(first), static_cast<size_t>(last - first), text);
        history_.EndStep();
    } else {
        Edit(static_cast<size_t>(first), 0, text, join); // a run of typing joins the step before
    }
    SetCursorPosition(first + static_cast<int>(text.size()));
}

void TextStore::Import(std::u16string_view text, int &p, Format format)
{
    std::u16string clean;
    clean.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && (format == Format::Lf || (i + 1 < text.size() && text[i + 1] == u'\n')))
            continue; // a lone CR in CR LF format stays a character
        clean.push_back(text[i]);
    }
    const size_t at = p < 0 ? buffer_.Length() : Clamp(p);
    Edit(at, 0, clean);
    p = static_cast<int>(at + clean.size());
}

std::u16string TextStore::Export(int &p, int maxChars, Format format) const
{
    const size_t end =
        std::min(buffer_.Length(), static_cast<size_t>(std::max(p, 0)) + std::max(maxChars, 0));
    const size_t from = std::min(Clamp(p), end);
    p = static_cast<int>(end);
    std::u16string text = buffer_.Text(from, end);
    if (format == Format::Lf)
        return text;
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), u'\n'));
    std::u16string out;
    out.reserve(text.size() + lines);
    for (const char16_t c : text) {
        if (c == u'\n')
            out.push_back(u'\r');
        out.push_back(c);
    }
    return out;
}

std::u16string TextStore::SelectedText(Format format) const
{
    const auto [first, last] = GetSelection();
    if (first == last)
        return {};
    int p = first;
    return Export(p, last - first, format);
}

bool TextStore::LineText(std::u16string &text, int n) const
{
    if (n < 0 || n >= GetNumLines())
        return false;
    text = buffer_.Text(buffer_.LineStart(static_cast<size_t>(n)), buffer_.LineEnd(static_cast<size_t>(n)));
    return true;
}

void TextStore::Load(std::u16string_view text)
{
    history_.Clear();
    buffer_.SetText(text);
    anchor_ = cursor_ = 0;
    modified_ = false;
    history_.SetSavePoint();
}

void TextStore::Append(std::u16string_view piece)
{
    const bool modified = modified_;
    recording_ = false;
    try {
        buffer_.Insert(buffer_.Length(), piece);
    } catch (...) {
        recording_ = true; // a piece that did not fit leaves the history as it was
        throw;
    }
    recording_ = true;
    modified_ = modified; // nothing was changed: the file is coming in
}

bool TextStore::Undo()
{
    if (!history_.CanUndo())
        return false;
    const UndoHistory::Undone undone = history_.Undo(buffer_);
    // The cursor goes where the old control put it: after what came back, or where text went.
    SetCursorPosition(static_cast<int>(undone.position + undone.restored));
    modified_ = !history_.AtSavePoint();
    return true;
}

void TextStore::SetModified(bool modified)
{
    modified_ = modified;
    if (!modified)
        history_.SetSavePoint();
}

int TextStore::Search(std::u16string_view find, std::u16string_view replace, int start, int stop, int flags)
{
    // A match never spans a line end, as in the old control, which searched line by line.
    if (find.empty() || find.find(u'\n') != std::u16string_view::npos)
        return 0;
    const size_t end = stop < 0 ? buffer_.Length() : std::min(static_cast<size_t>(stop), buffer_.Length());
    const size_t from = Clamp(start < 0 ? GetCursorPosition() : start);
    const bool caseSensitive = flags & CaseSensitive;
    const std::u16string_view text = buffer_.Contiguous(0, buffer_.Length());

    if (!(flags & ReplaceAll)) {
        const auto found = FindText(text, find, from, caseSensitive);
        if (!found || *found + find.size() > end)
            return 0;
        if (flags & SelectMatch)
            SetSelection(static_cast<int>(*found), static_cast<int>(*found + find.size()));
        return static_cast<int>(find.size());
    }

    const std::vector<size_t> matches = FindAll(text, find, from, end, caseSensitive);
    if (matches.empty())
        return 0;
    // One pass over the text and one compact edit of the history, so that neither the replacing
    // nor its Undo costs a change per match.
    if (recording_) {
        std::u16string removed;
        removed.reserve(matches.size() * find.size());
        for (const size_t m : matches)
            removed.append(text.substr(m, find.size()));
        history_.RecordEach(matches, removed, find.size(), replace.size());
    }
    // The selection goes where replacing the matches one by one from the last would carry it.
    size_t anchor = anchor_;
    size_t cursor = cursor_;
    for (auto m = matches.rbegin(); m != matches.rend(); ++m) {
        const TextChange change{*m, find.size(), replace.size()};
        anchor = Carried(anchor, change);
        cursor = Carried(cursor, change);
    }
    buffer_.ReplaceEach(matches, find.size(), [replace](size_t) { return replace; });
    anchor_ = anchor;
    cursor_ = cursor;
    return static_cast<int>(find.size());
}

void TextStore::DeleteCurrentLine()
{
    const int first = CharFromLine(LineFromChar(GetCursorPosition()));
    DeleteString(first, first + GetLineLength(first) - 1);
}

bool TextStore::SelectParagraph()
{
    int n = LineFromChar(GetCursorPosition());
    while (n > 0 && !IsEmptyLine(n))
        --n;
    if (IsEmptyLine(n))
        ++n;
    const int lines = GetNumLines();
    if (n >= lines)
        return false; // an empty last line has no paragraph below it
    const int start = CharFromLine(n);
    int m = n + 1;
    while (m < lines && !IsEmptyLine(m))
        ++m;
    const int lastFirst = CharFromLine(m - 1);
    const int end = lastFirst + GetLineLength(lastFirst) - 1;
    if (end - start < 2)
        return false;
    SetSelection(start, end);
    return true;
}

void TextStore::InsertTabSpaces()
{
    const int p = GetCursorPosition();
    const int column = p - CharFromLine(LineFromChar(p));
    int at = p;
    Import(std::u16string(static_cast<size_t>(4 - column % 4), u' '), at, Format::Lf);
    SetCursorPosition(at);
}

} // namespace kiv
