#pragma once
// The text of one edit control with its cursor, its selection and its undo history: the
// operations of the edit control's contract, worked out on the text alone. Positions count UTF-16
// code units from 0, a line end ('\n') counting as one; lines are numbered from 0. The window
// classes on top of it only translate keys, mouse and painting.
#include "edit/TextBuffer.h"
#include "edit/UndoHistory.h"

#include <string>
#include <string_view>
#include <utility>

namespace kiv
{

class TextStore
{
  public:
    // CrLf reads line ends out as CR LF and takes CR LF or LF as a line end on the way in; Lf reads
    // them as LF and drops every CR coming in.
    enum class Format { CrLf = 0, Lf = 1 };
    static constexpr int CaseSensitive = 1;
    static constexpr int SelectMatch = 2;
    static constexpr int ReplaceAll = 4;

    TextStore();
    TextStore(const TextStore &) = delete;
    TextStore &operator=(const TextStore &) = delete;

    TextBuffer &Buffer() { return buffer_; }
    const TextBuffer &Buffer() const { return buffer_; }

    int GetCursorPosition() const { return static_cast<int>(cursor_); }
    int GetAnchor() const { return static_cast<int>(anchor_); }
    void SetCursorPosition(int p) { SetSelection(p, p); }
    std::pair<int, int> GetSelection() const;
    void SetSelection(int anchor, int cursor);
    // Moves the cursor and keeps the anchor where it is.
    void MoveCursor(int p);

    int LineFromChar(int p) const;
    int CharFromLine(int n) const; // -1 when line n does not exist
    int GetLineLength(int p) const;
    int GetNumLines() const { return static_cast<int>(buffer_.LineCount()); }
    int GetNumChars() const { return static_cast<int>(buffer_.Length()); }

    // Every change of the text passes here: recorded for Undo, the cursor carried along.
    void Edit(size_t position, size_t removed, std::u16string_view text,
              UndoHistory::Join join = UndoHistory::Join::None);
    void DeleteString(int first, int last); // first..last inclusive
    int ReplaceText(int first, int last, std::u16string_view text);
    void ClearSelection();
    // Replaces the selection and leaves the cursor after the new text.
    void AddString(std::u16string_view text, UndoHistory::Join join = UndoHistory::Join::None);
    void Import(std::u16string_view text, int &p, Format format);
    std::u16string Export(int &p, int maxChars, Format format) const;
    std::u16string AllText() const { return buffer_.Text(); }
    std::u16string SelectedText(Format format) const;
    bool LineText(std::u16string &text, int n) const;

    // Replaces the whole text without history; Append adds to it the same way while a file comes in.
    void Load(std::u16string_view text);
    void Append(std::u16string_view piece);
    void Reserve(size_t length) { buffer_.Reserve(length); }

    bool Undo();
    bool GetUndoStatus() const { return history_.CanUndo(); }
    void SetModified(bool modified);
    bool GetModified() const { return modified_; }
    // Edits between them are one step of the history.
    void BeginStep() { history_.BeginStep(); }
    // Edits up to the matching EndStep join the last step of the history.
    void ContinueStep() { history_.ContinueStep(); }
    void EndStep() { history_.EndStep(); }

    // The length of the match, 0 when none; see the edit control's Search.
    int Search(std::u16string_view find, std::u16string_view replace, int start, int stop, int flags);

    void DeleteCurrentLine();
    bool SelectParagraph();
    // Spaces up to the next multiple of four columns at the cursor; nothing stays selected.
    void InsertTabSpaces();

  private:
    bool IsEmptyLine(int n) const { return GetLineLength(CharFromLine(n)) <= 1; }
    size_t Clamp(int p) const;
    static size_t Carried(size_t at, const TextChange &change);

    TextBuffer buffer_;
    UndoHistory history_;
    size_t anchor_ = 0;
    size_t cursor_ = 0;
    bool modified_ = false;
    bool recording_ = true;
};

} // namespace kiv
