#include "edit/MailHighlighter.h"

#include "edit/MailColors.h"
#include "edit/MleWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace
{

kiv::MailLineFormat::Options options;
kiv::MisspellingFinder *finder = nullptr;
// Bumped whenever every block must be drawn anew: options or dictionaries changed.
unsigned generation = 1;
std::vector<MailHighlighter *> instances;

// A bigger change than this (a paste, a replace-all) is not typing: its words are checked as soon
// as they are shown.
constexpr int kTypedBlockLimit = 64;

// What a block's formats were made from; when nothing of it changed they are still right.
struct FormatKey {
    int revision = -1;
    int before = -1;
    unsigned generation = 0;
    unsigned colorsGeneration = 0;
    bool spelled = false;
    bool operator==(const FormatKey &) const = default;
};

class MailBlockData final : public QTextBlockUserData
{
  public:
    FormatKey key;
    unsigned typedInBurst = 0; // the typing burst that last changed the block
};

MailBlockData *DataOf(QTextBlock &block)
{
    auto *data = static_cast<MailBlockData *>(block.userData());
    if (!data) {
        data = new MailBlockData;
        block.setUserData(data);
    }
    return data;
}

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
    spellingDelay_.setSingleShot(true);
    spellingDelay_.setInterval(kSpellingDelayMs);
    connect(&spellingDelay_, &QTimer::timeout, this, [this] { mle_.viewport()->update(); });
    connect(mle_.document(), &QTextDocument::contentsChange, this, &MailHighlighter::OnContentsChange);
    mle_.viewport()->installEventFilter(this);
}

MailHighlighter::~MailHighlighter()
{
    instances.erase(std::remove(instances.begin(), instances.end(), this), instances.end());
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

bool MailHighlighter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched == mle_.viewport())
        HighlightVisible();
    return QObject::eventFilter(watched, event);
}

void MailHighlighter::OnContentsChange(int position, int /*removed*/, int added)
{
    if (highlighting_)
        return;
    QTextDocument *doc = mle_.document();
    QTextBlock block = doc->findBlock(position);
    if (!block.isValid())
        block = doc->lastBlock();
    statesValidBelow_ = std::min(statesValidBelow_, block.blockNumber());
    // Typing (not a file coming in, which has no undo): its words wait until it pauses.
    if (!doc->isUndoRedoEnabled() || mle_.IsLoading())
        return;
    if (!spellingDelay_.isActive())
        ++typingBurst_;
    spellingDelay_.start();
    const QTextBlock end = doc->findBlock(position + added);
    if (end.isValid() && end.blockNumber() - block.blockNumber() > kTypedBlockLimit)
        return;
    for (QTextBlock b = block; b.isValid(); b = b.next()) {
        DataOf(b)->typedInBurst = typingBurst_;
        if (b == end)
            break;
    }
}

kiv::MailState MailHighlighter::StateBefore(const QTextBlock &block)
{
    const int number = block.blockNumber();
    if (number == 0)
        return kiv::MailState::Start;
    if (number <= statesValidBelow_) {
        const int stored = block.previous().userState();
        if (stored >= 0)
            return static_cast<kiv::MailState>(stored);
        statesValidBelow_ = 0; // a text replaced without notice: work it out afresh
    }
    // The first lines not yet known, up to this one; most are passed over by their length alone.
    QTextBlock b = mle_.document()->findBlockByNumber(statesValidBelow_);
    auto state = statesValidBelow_ == 0 ? kiv::MailState::Start
                                        : static_cast<kiv::MailState>(b.previous().userState());
    for (; b.isValid() && b.blockNumber() < number; b = b.next()) {
        if (kiv::MailLineFormat::MayChangeState(state, static_cast<std::size_t>(b.length() - 1)))
            state = kiv::MailLineFormat::StateAfter(View(b.text()), state);
        b.setUserState(static_cast<int>(state));
        ++statesValidBelow_;
    }
    return state;
}

void MailHighlighter::HighlightVisible()
{
    if (highlighting_)
        return;
    highlighting_ = true;
    const QPalette palette = mle_.palette();
    const uint32_t text = Rgb(palette.color(QPalette::Text));
    const uint32_t background = Rgb(palette.color(QPalette::Base));
    if (text != colorsText_ || background != colorsBackground_ || colorsGeneration_ == 0) {
        colorsText_ = text;
        colorsBackground_ = background;
        colors_ = kiv::ChooseMailColors(text, background);
        ++colorsGeneration_;
    }

    const QRect view = mle_.viewport()->rect();
    QTextBlock block = mle_.cursorForPosition(view.topLeft()).block();
    QTextBlock last = mle_.cursorForPosition(view.bottomRight()).block();
    if (last.next().isValid())
        last = last.next(); // a line cut by the bottom edge
    kiv::MailState state = StateBefore(block);
    for (; block.isValid(); block = block.next()) {
        state = FormatBlock(block, state);
        if (block.blockNumber() == statesValidBelow_)
            ++statesValidBelow_;
        if (block == last)
            break;
    }
    highlighting_ = false;
}

kiv::MailState MailHighlighter::FormatBlock(QTextBlock &block, kiv::MailState before)
{
    MailBlockData *data = DataOf(block);
    const bool typing = spellingDelay_.isActive() && data->typedInBurst == typingBurst_;
    FormatKey key{block.revision(), static_cast<int>(before), generation, colorsGeneration_,
                  options.markMisspellings && finder && !typing};
    if (data->key == key && block.userState() >= 0)
        return static_cast<kiv::MailState>(block.userState());

    kiv::MailLineFormat::Options now = options;
    now.markMisspellings = key.spelled;
    const kiv::MailLine line = kiv::MailLineFormat(now, finder).Format(View(block.text()), before);
    QList<QTextLayout::FormatRange> ranges;
    for (const kiv::MailSpan &span : line.spans)
        ranges.append(
            {static_cast<int>(span.offset), static_cast<int>(span.length), FormatOf(span.kind, colors_)});
    QTextLayout *layout = block.layout();
    if (layout->formats() != ranges) {
        layout->setFormats(ranges);
        mle_.document()->markContentsDirty(block.position(), block.length());
    }
    block.setUserState(static_cast<int>(line.after));
    data->key = key;
    return line.after;
}
