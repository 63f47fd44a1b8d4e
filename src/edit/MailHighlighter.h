#pragma once
// The mail view of an edit control: quote levels in colour and misspelled words underlined, drawn
// from MailLineFormat. Only what is on screen is looked at: before the control paints, the blocks
// in view get their formats, and the state carried from line to line is worked out up to the first
// of them (passing over lines that cannot change it without reading them). The formats are the
// layout's own, never part of the text, so saving, printing and the clipboard see none of them.
// Misspellings in what is typed are marked once typing has paused.
#include "edit/MailColors.h"
#include "edit/MailLineFormat.h"

#include <QObject>
#include <QTimer>

class MleWindow;
class QTextBlock;

class MailHighlighter final : public QObject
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

    // Gives the blocks in view their formats now (the control does it before it paints).
    void HighlightVisible();
    // The highlighter of a control, or null.
    static MailHighlighter *Of(const MleWindow &mle);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void OnContentsChange(int position, int removed, int added);
    kiv::MailState StateBefore(const QTextBlock &block);
    // Gives one block its formats unless they are still right; answers the state after it.
    kiv::MailState FormatBlock(QTextBlock &block, kiv::MailState before);

    MleWindow &mle_;
    // Blocks below this number carry their state after them as their user state.
    int statesValidBelow_ = 0;
    // Runs while typing goes on; the blocks typed in since it started wait for it to be checked.
    QTimer spellingDelay_;
    unsigned typingBurst_ = 0;
    bool highlighting_ = false;
    kiv::MailColors colors_;
    uint32_t colorsText_ = 0;
    uint32_t colorsBackground_ = 0;
    unsigned colorsGeneration_ = 0;
};
