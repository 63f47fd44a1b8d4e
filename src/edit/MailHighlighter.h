#pragma once
// The mail view of an edit control: quote levels in colour and misspelled words underlined, drawn
// from MailLineFormat. The control asks for a line's formats only when it lays the line out, which
// it does for the lines on screen; the state carried from line to line is worked out up to the
// first of them (passing over lines that cannot change it without reading them). The formats are
// the layout's own, never part of the text, so saving, printing and the clipboard see none of them.
// Misspellings in what is typed are marked once typing has paused.
#include "edit/LineFormatProvider.h"
#include "edit/MailColors.h"
#include "edit/MailLineFormat.h"
#include "edit/TextChange.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <map>
#include <vector>

class MleWindow;

class MailHighlighter final : public QObject, public LineFormatProvider
{
    Q_OBJECT
  public:
    // How long typing must pause before its misspellings are marked.
    static constexpr int kSpellingDelayMs = 300;

    // Attached to an edit control for its whole life (the control owns it).
    explicit MailHighlighter(MleWindow &mle);
    ~MailHighlighter() override;

    // The two options, for every control of the process; a change shows at once everywhere.
    static void SetOptions(kiv::MailLineFormat::Options options);
    static kiv::MailLineFormat::Options Options();
    // Where misspellings are looked up (null: none are marked); shared by every control.
    static void SetFinder(kiv::MisspellingFinder *finder);
    // Draws every control again: the options, the colours or the dictionaries changed.
    static void RefreshAll();

    // Lays the lines in view out again whose formats are no longer right (the control does it
    // before it paints).
    void HighlightVisible();
    // The highlighter of a control, or null.
    static MailHighlighter *Of(const MleWindow &mle);

    QList<QTextLayout::FormatRange> FormatsForLine(int line, const QString &text) const override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // What a line's formats were made from; when nothing of it changed they are still right.
    // Generation 0: the line changed and its formats are asked for again when it is laid out.
    struct FormatKey {
        kiv::MailState before = kiv::MailState::Start;
        unsigned generation = 0;
        unsigned colorsGeneration = 0;
        bool spelled = false;
        bool operator==(const FormatKey &) const = default;
    };

    void OnChange(const kiv::TextChange &change);
    kiv::MailState StateBefore(int line) const;
    FormatKey KeyFor(int line) const;
    bool Typed(int line) const;
    void UpdateColors();

    MleWindow &mle_;
    int listener_ = 0;
    int lineCount_ = 1;
    // The state after each line, known for the lines below statesValidBelow_.
    mutable std::vector<kiv::MailState> statesAfter_;
    mutable int statesValidBelow_ = 0;
    // The lines laid out with formats, and what the formats were made from.
    mutable std::map<int, FormatKey> formatted_;
    // Runs while typing goes on; the lines typed in since it started wait for it to be checked.
    QTimer spellingDelay_;
    int typedFirst_ = -1;
    int typedLast_ = -1;
    kiv::MailColors colors_;
    uint32_t colorsText_ = 0;
    uint32_t colorsBackground_ = 0;
    unsigned colorsGeneration_ = 0;
};
