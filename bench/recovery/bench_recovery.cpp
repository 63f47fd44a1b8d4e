// Typing with a 50 MB document open, its recovery record kept (ours) beside the same typing with
// no record (the peer: the editor as it was before records). Both documents are open in one main
// window; each round types into one and then the other, so a busy moment on a shared machine falls
// on both. A key counts until the event loop has handled it, the record's write included; the
// record reaches the disk from its timer between the bursts, and that time is measured too (the
// first pause includes taking the text for the full copy that a thread then writes).
//
//   xvfb-run -a bench_recovery [--rounds N] [--mb M]
#include "../BenchSupport.h"
#include "../support/BenchSeries.h"
#include "app/Editor.h"
#include "document/Document.h"
#include "document/EditFeed.h"
#include "document/RecoveryKeeper.h"
#include "edit/MleWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

void Print(const Series &s)
{
    std::printf("  %-46s median %8.3f ms  spread %8.3f-%-8.3f (%zu)\n", s.name.c_str(), Median(s.ms),
                *std::min_element(s.ms.begin(), s.ms.end()), *std::max_element(s.ms.begin(), s.ms.end()),
                s.ms.size());
}

double Ms(const QElapsedTimer &t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

Document *Open(Editor &editor, const QString &path)
{
    Document *doc = editor.OpenDocument(path, false);
    while (doc->Mle()->IsLoading())
        QApplication::processEvents();
    doc->Mle()->SetCursorPosition(doc->Mle()->GetNumChars() / 2);
    return doc;
}

// One burst of keys into the document: the time of each key until its events are handled.
void TypeBurst(Document *doc, int keys, std::vector<double> &out)
{
    doc->Mle()->setFocus();
    for (int i = 0; i < keys; ++i) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(doc->Mle(), static_cast<char>('a' + i % 26));
        QApplication::processEvents();
        out.push_back(Ms(t));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int rounds = 15;
    int mb = 50;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--mb") == 0)
            mb = std::atoi(argv[i + 1]);
    }
    QTemporaryDir dir;
    qputenv("XDG_STATE_HOME", dir.filePath("state").toLocal8Bit());
    const QByteArray bytes = Prose(qsizetype(mb) << 20);
    for (const char *name : {"on.txt", "off.txt"}) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    auto *editor = new Editor(dir.filePath("KIV.INI"));
    editor->show();
    Document *on = Open(*editor, dir.filePath("on.txt"));
    Document *off = Open(*editor, dir.filePath("off.txt"));
    // The peer: the same document whose keeper hears no edits, so no record is kept.
    delete off->findChild<EditFeed *>();

    std::printf("typing into a %d MB document, %d rounds of 40 keys, recovery on and off interleaved\n", mb,
                rounds);
    Series keysOn{"a key, recovery on", {}}, keysOff{"a key, recovery off", {}};
    Series firstOn{"first key of a burst, recovery on", {}},
        firstOff{"first key of a burst, recovery off", {}};
    Series syncOn{"event-loop time while syncing, recovery on", {}}, syncOff{"the same, recovery off", {}};
    for (int round = 0; round < rounds; ++round) {
        for (Document *doc : {on, off}) {
            std::vector<double> keys;
            TypeBurst(doc, 40, keys);
            (doc == on ? firstOn : firstOff).ms.push_back(keys.front());
            auto &all = (doc == on ? keysOn : keysOff).ms;
            all.insert(all.end(), keys.begin() + 1, keys.end());
            // The first pause is long enough for the big text's first full copy.
            const int pause = (round == 0 ? RecoveryKeeper::kPauseMilliseconds : 0) +
                              RecoveryKeeper::kSyncMilliseconds + 100;
            (doc == on ? syncOn : syncOff).ms.push_back(bench::Busy(pause));
        }
    }
    for (const Series *s : {&keysOn, &keysOff, &firstOn, &firstOff, &syncOn, &syncOff})
        Print(*s);
    for (Document *d : editor->Documents())
        d->Mle()->SetModified(false);
    delete editor;
    return 0;
}
