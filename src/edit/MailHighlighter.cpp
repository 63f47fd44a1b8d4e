/*
 * Colours mail quoting and underlines misspellings in an edit control by answering its requests
 * for the formats of single lines. Before the viewport paints, HighlightVisible compares the key
 * recorded for each line in view with a fresh one and reports the lines that differ;
 * FormatsForLine then builds the formats and records their key. Edits arrive in OnChange, which
 * moves the records along with their lines and shortens the run of known line states. Options,
 * finder and generation are shared by all highlighters, so changing them repaints every control.
 */
#include "edit/MailHighlighter.h"

#include "edit/MailColors.h"
#include "edit/MleWindow.h"

#include <QEvent>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace
{

// Change this and finder through SetOptions and SetFinder, which raise generation; otherwise the
// recorded keys would still match and old formats would stay.
kiv::MailLineFormat::Options options;
// Not owned: nothing here deletes it, so it must be replaced or cleared before it is destroyed.
kiv::MisspellingFinder *finder = nullptr;
// Bumped whenever every line must be drawn anew: options or dictionaries changed.
unsigned generation = 1;
std::vector<MailHighlighter *> instances;

// A bigger change than this (a paste, a replace-all) is not typing: its words are checked as soon
// as they are shown.
constexpr int kTypedLineLimit = 64;
// Lines this far off screen forget what their formats were made from; they are checked again
// when they come into view.
constexpr int kFormattedMargin = 256;

std::u16string_view View(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size())};
}

uint32_t Rgb(const QColor &color)
{
    return static_cast<uint32_t>(color.rgb()) & 0xFFFFFFu;
}

QTextCharFormat FormatOf(kiv::MailSpanKind kind, const kiv::MailColors &colors)
{
    QTextCharFormat format;
    switch (kind) {
    case kiv::MailSpanKind::Quote1:
        format.setForeground(QColor::fromRgb(colors.quote1));
        break;
    case kiv::MailSpanKind::Quote2:
        format.setForeground(QColor::fromRgb(colors.quote2));
        break;
    case kiv::MailSpanKind::Quote3:
        format.setForeground(QColor::fromRgb(colors.quote3));
        break;
    case kiv::MailSpanKind::Header:
    case kiv::MailSpanKind::Signature:
        format.setForeground(QColor::fromRgb(colors.quiet));
        break;
    case kiv::MailSpanKind::Misspelled:
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(QColor::fromRgb(colors.misspelled));
        break;
    }
    return format;
}

} // namespace

MailHighlighter::MailHighlighter(MleWindow &mle) : QObject(&mle), mle_(mle)
{
    instances.push_back(this);
    lineCount_ = mle_.GetNumLines();
    spellingDelay_.setSingleShot(true);
    spellingDelay_.setInterval(kSpellingDelayMs);
    // By now the timer is inactive, so Typed turns false, the keys of the typed lines no longer
    // match, and this repaint brings their misspelling marks.
    connect(&spellingDelay_, &QTimer::timeout, this, [this] { mle_.viewport()->update(); });
    listener_ = mle_.AddChangeListener([this](const kiv::TextChange &change) { OnChange(change); });
    mle_.viewport()->installEventFilter(this);
    mle_.SetFormatProvider(this);
}

MailHighlighter::~MailHighlighter()
{
    instances.erase(std::remove(instances.begin(), instances.end(), this), instances.end());
    mle_.SetFormatProvider(nullptr);
    mle_.RemoveChangeListener(listener_);
}

void MailHighlighter::SetOptions(kiv::MailLineFormat::Options chosen)
{
    options = chosen;
    RefreshAll();
}

kiv::MailLineFormat::Options MailHighlighter::Options()
{
    return options;
}

void MailHighlighter::SetFinder(kiv::MisspellingFinder *chosen)
{
    finder = chosen;
    RefreshAll();
}

// The raised generation makes every recorded key outdated, but only lines in view are redone, at
// the next paint; the others follow when they are scrolled in. The carried line states stay, since
// StateAfter does not take the options.
void MailHighlighter::RefreshAll()
{
    ++generation;
    for (MailHighlighter *h : instances)
        h->mle_.viewport()->update();
}

MailHighlighter *MailHighlighter::Of(const MleWindow &mle)
{
    return mle.findChild<MailHighlighter *>(QString(), Qt::FindDirectChildrenOnly);
}

// An event filter runs before the viewport handles its own paint, so outdated lines are reported
// before they are drawn. The event is passed on, not swallowed.
bool MailHighlighter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched == mle_.viewport())
        HighlightVisible();
    return QObject::eventFilter(watched, event);
}

void MailHighlighter::OnChange(const kiv::TextChange &change)
{
    const kiv::TextBuffer &buffer = mle_.Store().Buffer();
    const int lines = mle_.GetNumLines();
    const int delta = lines - lineCount_;
    lineCount_ = lines;
    const int first = static_cast<int>(buffer.LineOfPosition(change.position));
    const int lastNew = static_cast<int>(buffer.LineOfPosition(change.position + change.inserted));
    const int lastOld = lastNew - delta;
    statesValidBelow_ = std::min(statesValidBelow_, first);

    // The changed lines forget their formats' making; the lines after them move along.
    std::map<int, FormatKey> kept;
    for (auto it = formatted_.begin(); it != formatted_.end(); ++it) {
        if (it->first < first)
            kept.insert(*it);
        else if (it->first > lastOld)
            kept.emplace_hint(kept.end(), it->first + delta, it->second);
    }
    // The control asks again for the formats of the lines changed, with what holds then; a long line
    // keeps where it wraps, which a forced new layout would throw away.
    if (lastNew - first <= kTypedLineLimit)
        for (int line = first; line <= lastNew; ++line)
            kept[line] = FormatKey{};
    formatted_.swap(kept);

    // Typing (not a text coming in): its words wait until it pauses.
    if (mle_.IsLoading())
        return;
    // After a pause a new range begins; while typing goes on, the end of the range moves with
    // lines added or removed above it.
    if (!spellingDelay_.isActive())
        typedFirst_ = typedLast_ = -1;
    else if (typedLast_ > lastOld)
        typedLast_ += delta;
    spellingDelay_.start();
    if (lastNew - first > kTypedLineLimit)
        return;
    typedFirst_ = typedFirst_ < 0 ? first : std::min(typedFirst_, first);
    typedLast_ = std::max(typedLast_, lastNew);
}

bool MailHighlighter::Typed(int line) const
{
    return spellingDelay_.isActive() && typedFirst_ >= 0 && line >= typedFirst_ && line <= typedLast_;
}

kiv::MailState MailHighlighter::StateBefore(int line) const
{
    if (line <= 0)
        return kiv::MailState::Start;
    if (line <= statesValidBelow_)
        return statesAfter_[static_cast<std::size_t>(line - 1)];
    // The first lines not yet known, up to this one; most are passed over by their length alone.
    const kiv::TextBuffer &buffer = mle_.Store().Buffer();
    if (statesAfter_.size() < static_cast<std::size_t>(line))
        statesAfter_.resize(static_cast<std::size_t>(line));
    auto state = statesValidBelow_ == 0 ? kiv::MailState::Start
                                        : statesAfter_[static_cast<std::size_t>(statesValidBelow_ - 1)];
    for (int n = statesValidBelow_; n < line; ++n) {
        const std::size_t start = buffer.LineStart(static_cast<std::size_t>(n));
        const std::size_t end = buffer.LineEnd(static_cast<std::size_t>(n));
        if (kiv::MailLineFormat::MayChangeState(state, end - start))
            state = kiv::MailLineFormat::StateAfter(buffer.Text(start, end), state);
        statesAfter_[static_cast<std::size_t>(n)] = state;
    }
    statesValidBelow_ = line;
    return state;
}

// Everything a line's formats depend on besides its own text. An edit further up that changes the
// carried state shows in the first member, so later lines are redone without being marked.
MailHighlighter::FormatKey MailHighlighter::KeyFor(int line) const
{
    return {StateBefore(line), generation, colorsGeneration_,
            options.markMisspellings && finder && !Typed(line)};
}

void MailHighlighter::UpdateColors()
{
    const QPalette palette = mle_.palette();
    const uint32_t text = Rgb(palette.color(QPalette::Text));
    const uint32_t background = Rgb(palette.color(QPalette::Base));
    // Generation 0 forces the first choice of colours, even for a palette that equals the initial
    // zeros.
    if (text != colorsText_ || background != colorsBackground_ || colorsGeneration_ == 0) {
        colorsText_ = text;
        colorsBackground_ = background;
        colors_ = kiv::ChooseMailColors(text, background);
        ++colorsGeneration_;
    }
}

QList<QTextLayout::FormatRange> MailHighlighter::FormatsForLine(int line, const QString &text) const
{
    const_cast<MailHighlighter *>(this)->UpdateColors();
    const FormatKey key = KeyFor(line);
    kiv::MailLineFormat::Options now = options;
    now.markMisspellings = key.spelled;
    const kiv::MailLine formatted = kiv::MailLineFormat(now, finder).Format(View(text), key.before);
    formatted_[line] = key;
    // KeyFor has raised the bound to at least this line. When it is exactly this line, the state
    // just worked out extends it by one, so a layout going downwards never reads a line twice for
    // its state.
    if (line == statesValidBelow_) {
        if (statesAfter_.size() <= static_cast<std::size_t>(line))
            statesAfter_.resize(static_cast<std::size_t>(line) + 1);
        statesAfter_[static_cast<std::size_t>(line)] = formatted.after;
        ++statesValidBelow_;
    }
    QList<QTextLayout::FormatRange> ranges;
    for (const kiv::MailSpan &span : formatted.spans)
        ranges.append(
            {static_cast<int>(span.offset), static_cast<int>(span.length), FormatOf(span.kind, colors_)});
    return ranges;
}

void MailHighlighter::HighlightVisible()
{
    UpdateColors();
    const int top = mle_.FirstVisible().first;
    const int last = mle_.LastVisibleLine();
    // What lies far off screen is looked at again when it comes into view.
    formatted_.erase(formatted_.begin(), formatted_.lower_bound(top - kFormattedMargin));
    formatted_.erase(formatted_.upper_bound(last + kFormattedMargin), formatted_.end());
    for (int line = top; line <= last; ++line) {
        const auto it = formatted_.find(line);
        if (it != formatted_.end() && it->second.generation == 0)
            continue; // asked again when it is laid out
        // The old record goes before the control is told, so a new one recorded during that call
        // is not lost.
        if (it == formatted_.end() || !(it->second == KeyFor(line))) {
            formatted_.erase(line);
            mle_.FormatsChanged(line);
        }
    }
}
