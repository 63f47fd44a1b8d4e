// The mail view (quote colours and misspelling marks) on a big mail, on and off, in the real main
// window: opening a 50 MB file until its first screen is painted and until the whole text is in,
// a key typed in the middle of it until it is painted, and the repaint once typing has paused and
// the typed words are checked. Each round runs the variants, the order rotating, so a busy moment on a shared
// machine falls on all; every run is printed, then the median and the spread.
//
//   xvfb-run -a bench_mailview [--rounds N] [--mb N]
//
// The shipped dictionary TOVDICT.BIN is taken from the program's directory.
#include "BenchSeries.h"
#include "app/Editor.h"
#include "document/Document.h"
#include "edit/MailHighlighter.h"
#include "edit/MleWindow.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Mail text: paragraphs of body lines with a few misspelled words, quoted at one to three levels.
QByteArray MailText(qsizetype bytes)
{
    static const char *words[] = {"the",     "quick",  "reply",   "message", "about",  "tomorrow",
                                  "meeting", "and",    "our",     "plans",   "for",    "writing",
                                  "better",  "plain",  "text",    "mail",    "teh",    "recieve",
                                  "adress",  "letter", "summary", "agenda",  "sevral", "weather"};
    static const char *prefixes[] = {"", "", "> ", "> > ", ">>> "};
    QByteArray out;
    out.reserve(bytes + 100);
    unsigned seed = 12345;
    const auto next = [&seed] { return (seed = seed * 1103515245 + 12345) >> 16; };
    while (out.size() < bytes) {
        const char *prefix = prefixes[next() % 5];
        for (int line = 0; line < 6; ++line) {
            QByteArray text = prefix;
            while (text.size() < 70)
                text += QByteArray(words[next() % (sizeof words / sizeof *words)]) + ' ';
            out += text + '\n';
        }
        out += '\n';
    }
    return out;
}

using bench::Median;
using bench::Print;
using bench::Series;
using bench::Time;

struct Variant {
    const char *name;
    bool on;
    const char *file;
    Series shown, loaded, key, checked;
};

class Bench
{
  public:
    Bench(int rounds, int mb) : rounds_(rounds), mb_(mb)
    {
        const QString data = dir_.filePath("data");
        QDir().mkpath(data);
        QFile::copy(QCoreApplication::applicationDirPath() + "/TOVDICT.BIN", data + "/TOVDICT.BIN");
        qputenv("KIVDATA", data.toLocal8Bit());
        editor_ = new Editor(dir_.filePath("KIV.INI"));
        editor_->resize(1000, 700);
        editor_->show();
        QFile f(dir_.filePath("mail.txt"));
        f.open(QIODevice::WriteOnly);
        f.write(MailText(qsizetype(mb) << 20));
        // One paragraph of 2 MB: a mark that changes there must not lay out all of it again.
        QFile p(dir_.filePath("paragraph.txt"));
        p.open(QIODevice::WriteOnly);
        p.write(MailText(2 << 20).replace('\n', ' ').replace(">", ""));
    }
    ~Bench() { delete editor_; }

    void Run()
    {
        Variant variants[] = {{"view on", true, "mail.txt", {}, {}, {}, {}},
                              {"view off", false, "mail.txt", {}, {}, {}, {}},
                              {"view on, one 2 MB paragraph", true, "paragraph.txt", {}, {}, {}, {}},
                              {"view off, one 2 MB paragraph", false, "paragraph.txt", {}, {}, {}, {}}};
        constexpr int count = sizeof variants / sizeof *variants;
        for (int round = 0; round < rounds_; ++round)
            for (int i = 0; i < count; ++i)
                Measure(variants[(round + i) % count]);
        std::printf("%d rounds on a %d MB mail, the variants interleaved\n", rounds_, mb_);
        for (const Variant &v : variants) {
            std::printf("%s:\n", v.name);
            Print({v.shown, v.loaded, v.key, v.checked}, 2);
        }
    }

  private:
    void Measure(Variant &v)
    {
        MailHighlighter::SetOptions({v.on, v.on});
        Document *doc = nullptr;
        MleWindow *mle = nullptr;
        QElapsedTimer t;
        t.start();
        doc = editor_->OpenDocument(dir_.filePath(v.file), false);
        mle = doc->Mle();
        QApplication::processEvents();
        mle->viewport()->repaint();
        v.shown.ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        while (mle->IsLoading())
            QApplication::processEvents();
        QApplication::processEvents();
        v.loaded.ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        if (v.shown.name.empty()) {
            v.shown.name = std::string(v.name) + ": first screen painted";
            v.loaded.name = std::string(v.name) + ": whole text in";
            v.key.name = std::string(v.name) + ": a key typed mid-file, painted";
            v.checked.name = std::string(v.name) + ": busy while typing pauses, then a repaint";
        }

        // The middle of the text, as the user would scroll there.
        mle->SetCursorPosition(mle->GetNumChars() / 2);
        mle->setFocus();
        QApplication::processEvents();
        mle->viewport()->repaint();
        std::vector<double> keys;
        for (int k = 0; k < 40; ++k)
            keys.push_back(Time([&] {
                QTest::keyClick(mle, k % 6 == 5 ? Qt::Key_Space : Qt::Key_E);
                mle->viewport()->repaint();
            }));
        v.key.ms.push_back(Median(keys));
        // The marks come after the pause, and the view lays out again what they change.
        v.checked.ms.push_back(bench::Busy(MailHighlighter::kSpellingDelayMs + 100) +
                               Time([&] { mle->viewport()->repaint(); }));

        mle->SetModified(false);
        editor_->CloseAllDocuments();
        QApplication::processEvents();
    }

    int rounds_;
    int mb_;
    QTemporaryDir dir_;
    Editor *editor_ = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    int rounds = 5;
    int mb = 50;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--mb"))
            mb = std::atoi(argv[i + 1]);
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_mailview needs an X display (run it under Xvfb)\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    Bench(rounds, mb).Run();
    return 0;
}
