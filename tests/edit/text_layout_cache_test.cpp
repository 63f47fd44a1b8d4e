#include "edit/LineFormatProvider.h"
#include "edit/TextLayoutCache.h"

#include <QFont>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <random>

namespace
{

// Where the visual lines of a hard line start, as the cache tells it.
std::vector<int> Starts(TextLayoutCache &cache, int line)
{
    std::vector<int> starts;
    const int count = cache.VisualCount(line);
    for (int k = 0; k < count; ++k) {
        const TextLayoutCache::Visual v = cache.VisualAt(line, k);
        starts.push_back(v.offset + v.line.textStart());
    }
    return starts;
}

// What each visual line of a hard line shows, as the cache lays it out.
std::vector<QString> Shown(TextLayoutCache &cache, int line)
{
    std::vector<QString> shown;
    const int count = cache.VisualCount(line);
    for (int k = 0; k < count; ++k) {
        const TextLayoutCache::Visual v = cache.VisualAt(line, k);
        shown.push_back(v.layout->text().mid(v.line.textStart(), v.line.textLength()));
    }
    return shown;
}

// The same line wrapped whole by QTextLayout, the reference.
std::vector<int> WholeStarts(const std::u16string &text, const QFont &font, qreal width)
{
    QTextLayout layout(QString::fromStdU16String(text), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(80);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine())
        l.setLineWidth(width);
    layout.endLayout();
    std::vector<int> starts;
    for (int i = 0; i < layout.lineCount(); ++i)
        starts.push_back(layout.lineAt(i).textStart());
    return starts;
}

std::u16string Prose(size_t words, unsigned seed)
{
    static const char16_t *const vocabulary[] = {u"the",  u"quick", u"brown", u"fox", u"jumps",
                                                 u"over", u"a",     u"lazy",  u"dog", u"extraordinarily",
                                                 u"to",   u"in\t"};
    std::mt19937 random(seed);
    std::u16string text;
    for (size_t i = 0; i < words; ++i) {
        text += vocabulary[random() % std::size(vocabulary)];
        text += u' ';
    }
    return text;
}

class TextLayoutCacheTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        font.setPixelSize(13);
        for (TextLayoutCache *cache : {&kept, &fresh}) {
            cache->SetFont(font);
            cache->SetTabStop(80);
            cache->SetWidth(width);
        }
    }
    QFont font{QStringLiteral("DejaVu Sans")};
    qreal width = 300;
    kiv::TextBuffer buffer;
    TextLayoutCache kept{buffer};
    TextLayoutCache fresh{buffer};
};

// A long line wrapped a piece at a time breaks where a whole-line layout breaks.
TEST_F(TextLayoutCacheTest, LongLineBreaksAsAWholeLayout)
{
    const std::u16string line = Prose(4000, 1);
    buffer.SetText(u"short line\n" + line + u"\nlast");
    ASSERT_TRUE(kept.IsLong(1));
    EXPECT_FALSE(kept.IsLong(0));
    EXPECT_EQ(Starts(kept, 1), WholeStarts(line, font, width));
    EXPECT_EQ(kept.VisualCount(2), 1);
}

// After edits the breaks kept and re-wrapped locally are the breaks of a fresh wrap.
TEST_F(TextLayoutCacheTest, EditsRewrapLocallyToTheSameBreaks)
{
    // Fewer visual lines than the cache keeps, so that kept ones are compared too.
    buffer.SetText(u"before\n" + Prose(1600, 2) + u"\nafter");
    ASSERT_TRUE(kept.IsLong(1));
    ASSERT_LT(kept.VisualCount(1), 250);
    Starts(kept, 1);
    std::mt19937 random(3);
    const std::u16string inserts[] = {u"x", u" ", u"word ", u"averyveryverylongwordindeedthatgoesonandon ",
                                      u""};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const size_t start = buffer.LineStart(1);
        const size_t length = buffer.LineEnd(1) - start;
        const size_t at = start + random() % length;
        const size_t removed = random() % 3 == 0 ? random() % 20 : 0;
        buffer.Replace(at, std::min(removed, buffer.LineEnd(1) - at), inserts[random() % std::size(inserts)]);
        if (round % 4 == 0)
            kept.VisualOf(1, static_cast<int>(at - start)); // look at the change, as the view does
        fresh.Forget();
        ASSERT_EQ(Starts(kept, 1), Starts(fresh, 1));
        // Visual lines laid out before the edit and kept show the text they show now.
        ASSERT_EQ(Shown(kept, 1), Shown(fresh, 1));
    }
    // Lines that come and go renumber what is kept.
    buffer.Insert(0, u"new first line\n\n");
    fresh.Forget();
    EXPECT_EQ(Starts(kept, 3), Starts(fresh, 3));
    EXPECT_TRUE(kept.IsLong(3));
    buffer.Remove(0, buffer.LineStart(3));
    fresh.Forget();
    EXPECT_EQ(Starts(kept, 0), Starts(fresh, 0));
}

TEST_F(TextLayoutCacheTest, WidthChangeAndNoWrap)
{
    buffer.SetText(Prose(2000, 4)); // long when wrapped, yet not a very long line
    ASSERT_TRUE(kept.IsLong(0));
    const int narrow = kept.VisualCount(0);
    kept.SetWidth(600);
    const int wide = kept.VisualCount(0);
    EXPECT_LT(wide, narrow);
    EXPECT_GT(wide, narrow / 3);
    kept.SetWidth(0); // no wrapping: one visual line
    EXPECT_EQ(kept.VisualCount(0), 1);
    EXPECT_EQ(kept.VisualAt(0, 0).length, static_cast<int>(buffer.Length()));
}

// Unwrapped, a line too long for one layout to place goes on in rows of its own, each of them
// placed right; an edit in it re-wraps as a wrapped line does.
TEST_F(TextLayoutCacheTest, AnUnwrappedLineTooLongForOneRowGoesOnInTheNext)
{
    const std::u16string line = Prose(60000, 5);
    buffer.SetText(u"short\n" + line);
    kept.SetWidth(0);
    fresh.SetWidth(0);
    EXPECT_EQ(kept.VisualCount(0), 1);
    ASSERT_TRUE(kept.IsLong(1));
    const int rows = kept.VisualCount(1);
    ASSERT_GT(rows, 1);
    QString shown;
    for (int k = 0; k < rows; ++k) {
        const TextLayoutCache::Visual v = kept.VisualAt(1, k);
        // A row may end in the space or the tab it broke at, past the width.
        EXPECT_LE(v.line.naturalTextWidth(), TextLayoutCache::kWidestRow + 80 + font.pixelSize())
            << "row " << k;
        // The row's last character stands where its text's width says, not where a layout cut it off.
        EXPECT_NEAR(v.line.cursorToX(v.line.textStart() + v.line.textLength()), v.line.naturalTextWidth(), 1);
        shown += v.layout->text().mid(v.line.textStart(), v.line.textLength());
    }
    EXPECT_EQ(shown, QString::fromStdU16String(line));
    for (const size_t at : {line.size() / 2, size_t{10}, line.size() - 3}) {
        buffer.Insert(buffer.LineStart(1) + at, u"inserted words ");
        kept.VisualOf(1, static_cast<int>(at));
        fresh.Forget();
        ASSERT_EQ(Starts(kept, 1), Starts(fresh, 1)) << "after an insert at " << at;
    }
}

// Marks every "fox", as a misspelling mark would be given, or the whole line when it starts with
// '>', as a quote colour is.
class FoxMarks : public LineFormatProvider
{
  public:
    QList<QTextLayout::FormatRange> FormatsForLine(int, const QString &text) const override
    {
        QList<QTextLayout::FormatRange> formats;
        if (text.startsWith(u'>')) {
            QTextLayout::FormatRange f;
            f.start = 0;
            f.length = static_cast<int>(text.size());
            f.format.setForeground(Qt::blue);
            return {f};
        }
        for (qsizetype at = text.indexOf(u"fox"); at >= 0; at = text.indexOf(u"fox", at + 1)) {
            QTextLayout::FormatRange f;
            f.start = static_cast<int>(at);
            f.length = 3;
            f.format.setFontUnderline(true);
            formats.append(f);
        }
        return formats;
    }
};

// The marks each visual line of a long line shows, as (start, length) in that visual line.
std::vector<std::vector<std::pair<int, int>>> Marks(TextLayoutCache &cache, int line)
{
    std::vector<std::vector<std::pair<int, int>>> marks;
    const int count = cache.VisualCount(line);
    for (int k = 0; k < count; ++k) {
        const TextLayoutCache::Visual v = cache.VisualAt(line, k);
        std::vector<std::pair<int, int>> here;
        for (const QTextLayout::FormatRange &f : v.layout->formats())
            here.emplace_back(f.start - v.line.textStart(), f.length);
        marks.push_back(here);
    }
    return marks;
}

// Visual lines kept through an edit keep the text and the marks of a fresh layout, whether the
// edit adds a mark, takes one away or leaves them.
TEST_F(TextLayoutCacheTest, KeptVisualLinesShowTheirMarks)
{
    FoxMarks marks;
    const struct {
        const char *name;
        int from; // the edit's place in the long line, in thousandths
        int removed;
        std::u16string inserted;
    } edits[] = {
        {"a letter", 500, 0, u"x"}, {"a new fox", 300, 0, u" fox "},    {"a space", 700, 0, u" "},
        {"a removal", 600, 9, u""}, {"at the start", 0, 0, u"fox "},    {"at the end", 1000, 0, u" fox"},
        {"quoted", 0, 0, u"> "},    {"a letter, quoted", 400, 0, u"y"}, {"unquoted", 0, 2, u""},
    };
    // Long, yet with fewer visual lines than the cache keeps, so that kept ones are looked at.
    buffer.SetText(u"before\n" + Prose(1600, 5) + u"\nafter");
    ASSERT_TRUE(kept.IsLong(1));
    ASSERT_LT(kept.VisualCount(1), 250);
    for (TextLayoutCache *cache : {&kept, &fresh})
        cache->SetFormatProvider(&marks);
    Marks(kept, 1);
    for (const auto &e : edits) {
        SCOPED_TRACE(e.name);
        const size_t start = buffer.LineStart(1);
        const size_t length = buffer.LineEnd(1) - start;
        const size_t at = start + length * static_cast<size_t>(e.from) / 1000;
        kept.VisualOf(1, static_cast<int>(at - start)); // the rows around the edit are laid out
        buffer.Replace(at, static_cast<size_t>(e.removed), e.inserted);
        fresh.Forget();
        ASSERT_EQ(Shown(kept, 1), Shown(fresh, 1));
        ASSERT_EQ(Marks(kept, 1), Marks(fresh, 1));
    }
}

// Marks a word that can change, as a spelling check that finishes later changes its marks.
class WordMarks : public LineFormatProvider
{
  public:
    QList<QTextLayout::FormatRange> FormatsForLine(int, const QString &text) const override
    {
        QList<QTextLayout::FormatRange> formats;
        for (qsizetype at = text.indexOf(word); !word.isEmpty() && at >= 0; at = text.indexOf(word, at + 1)) {
            QTextLayout::FormatRange f;
            f.start = static_cast<int>(at);
            f.length = static_cast<int>(word.size());
            f.format.setFontUnderline(true);
            formats.append(f);
        }
        return formats;
    }
    QString word;
};

// New marks on a long line show on every visual line, kept or not, where a fresh layout has them.
TEST_F(TextLayoutCacheTest, ChangedMarksOfALongLineShowEverywhere)
{
    WordMarks marks;
    buffer.SetText(u"before\n" + Prose(1600, 6) + u"\nafter");
    for (TextLayoutCache *cache : {&kept, &fresh})
        cache->SetFormatProvider(&marks);
    ASSERT_TRUE(kept.IsLong(1));
    for (const char *word : {"fox", "lazy", "", "the"}) {
        SCOPED_TRACE(word);
        Marks(kept, 1); // every visual line laid out with the old marks
        marks.word = QString::fromLatin1(word);
        kept.FormatsChanged(1);
        fresh.Forget();
        ASSERT_EQ(Starts(kept, 1), Starts(fresh, 1));
        ASSERT_EQ(Marks(kept, 1), Marks(fresh, 1));
    }
}

// Going through more lines than the cache keeps drops the oldest, never the one asked for.
TEST_F(TextLayoutCacheTest, ManyLinesStayWithinTheCacheBudget)
{
    std::u16string text;
    for (int i = 0; i < 3000; ++i)
        text += u"line " + std::u16string(static_cast<size_t>(i % 40), u'x') + u"\n";
    buffer.SetText(text);
    for (int pass = 0; pass < 2; ++pass)
        for (int line = 0; line < 3000; ++line) {
            const TextLayoutCache::Visual v = kept.VisualAt(line, 0);
            ASSERT_EQ(v.layout->text().size(), 5 + line % 40) << line;
            ASSERT_GT(v.line.textLength(), 0) << line; // a long line wraps after "line "
        }
}

} // namespace
