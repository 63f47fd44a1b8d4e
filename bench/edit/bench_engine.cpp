// The edit control on the text engine of our own (MleWindow) beside a QPlainTextEdit doing the same
// work (PlainTextPeer), each in a bare window of the same size, at the sizes where a QTextDocument slows
// down. Each round runs ours and then the peer's, so a busy moment on a shared machine falls on
// both; every run is printed, then the median and the spread.
//
//   xvfb-run -a bench_engine [--rounds N] [--only open,key,replace,rewrap,width,scroll,type,save]
//                            [--ours-only 1]
#include "Measure.h"
#include "PlainTextPeer.h"
#include "app/Editor.h"
#include "document/Document.h"
#include "edit/JoinLines.h"
#include "edit/MleWindow.h"
#include "edit/ParagraphFormat.h"
#include "platform/AtomicFile.h"
#include "platform/TextFile.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <type_traits>

#include <ctime>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

QString FiftyMb()
{
    static const QString text = QString::fromUtf8(Prose(50 << 20));
    return text;
}

double ResidentMb()
{
    long pages = 0;
    long resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The most resident memory since the last ResetPeak, in MB: what a text needed at its worst.
void ResetPeak()
{
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double PeakMb()
{
    double kb = 0;
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1)
                break;
        std::fclose(f);
    }
    return kb / 1024;
}

double FileMb()
{
    return static_cast<double>(FiftyMb().toUtf8().size()) / (1 << 20);
}

double CpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The processor time this thread has had, which a busy machine does not add to.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One control in a window of its own, shown, with the keyboard focus.
template <class W> struct Window {
    W w;
    Window()
    {
        w.resize(900, 700);
        w.show();
        w.activateWindow();
        w.setFocus();
        if (!QTest::qWaitForWindowExposed(&w))
            std::fprintf(stderr, "the window did not show\n");
    }
    void Load(const QString &text)
    {
        w.LoadText(text);
        w.FinishLoading();
        Paint();
    }
    void Paint()
    {
        QApplication::processEvents();
        w.viewport()->repaint();
    }
    // Milliseconds from a key until the whole view is painted after it.
    double KeyShown(Qt::Key key)
    {
        return Time([&] {
            QTest::keyClick(&w, key);
            Paint();
        });
    }
};

// One paragraph of about 2 MB, wrapped by the window, between two short lines.
QString LongParagraph()
{
    QByteArray prose = Prose(2 << 20);
    prose.replace('\n', ' ');
    return QStringLiteral("Subject: long\n") + QString::fromUtf8(prose) + QStringLiteral("\nend\n");
}

class Runner
{
  public:
    Runner(int rounds, QSet<QString> only, bool oursOnly)
        : rounds_(rounds), only_(std::move(only)), oursOnly_(oursOnly)
    {
    }

    // Runs `measure` on ours and then on the peer, round by round; measure answers named figures.
    // `tool`, when given, is a program or library doing the same job, run third in each round.
    template <class F> void Both(const QString &task, F measure)
    {
        Both(task, measure, std::function<std::map<std::string, double>()>());
    }
    template <class F>
    void Both(const QString &task, F measure, const std::function<std::map<std::string, double>()> &tool)
    {
        if (!only_.isEmpty() && !only_.contains(task))
            return;
        std::printf("%s\n", qPrintable(task));
        std::map<std::string, std::vector<double>> figures;
        std::vector<std::string> order;
        auto keep = [&](const std::string &engine, const std::map<std::string, double> &got) {
            for (const auto &[name, value] : got) {
                const std::string key = name + " (" + engine + ")";
                if (!figures.count(key))
                    order.push_back(key);
                figures[key].push_back(value);
            }
        };
        for (int round = 0; round < rounds_; ++round) {
            {
                Window<MleWindow> ours;
                keep("ours", measure(ours));
            }
            malloc_trim(0);
            if (!oursOnly_) {
                Window<PlainTextPeer> peer;
                keep("QPlainTextEdit", measure(peer));
            }
            malloc_trim(0);
            if (tool && !oursOnly_)
                keep("peer", tool());
        }
        std::sort(order.begin(), order.end());
        std::vector<Series> rows;
        for (const auto &key : order)
            rows.push_back({key, figures[key]});
        Print(rows);
    }

  private:
    int rounds_;
    QSet<QString> only_;
    bool oursOnly_;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int rounds = 3;
    QSet<QString> only;
    bool oursOnly = false; // for a profiler: the engine alone
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--ours-only") == 0)
            oursOnly = std::atoi(argv[i + 1]) != 0;
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--only") == 0)
            for (const QString &s : QString::fromLatin1(argv[i + 1]).split(QLatin1Char(',')))
                only.insert(s);
    }
    Runner run(rounds, only, oursOnly);
    QTemporaryDir dir;

    run.Both("open", [](auto &window) {
        const QString &text = FiftyMb();
        const double before = ResidentMb();
        ResetPeak();
        const double ms = Time([&] { window.Load(text); });
        return std::map<std::string, double>{
            {"open 50 MB, wrap on, first paint (ms)", ms},
            {"memory added by the text (MB, not ms)", ResidentMb() - before},
            {"peak memory added while opening, times the file (not ms)", (PeakMb() - before) / FileMb()}};
    });

    run.Both("key", [](auto &window) {
        window.Load(LongParagraph());
        window.w.SetCursorPosition(14 + (1 << 20));
        window.Paint();
        std::vector<double> keys, moves;
        for (int i = 0; i < 5; ++i) {
            keys.push_back(window.KeyShown(Qt::Key_X));
            moves.push_back(window.KeyShown(Qt::Key_Right));
        }
        // Idle with the cursor blinking in that paragraph.
        QApplication::processEvents();
        const double cpu = CpuMs();
        QEventLoop idle;
        QTimer::singleShot(3000, &idle, &QEventLoop::quit);
        idle.exec();
        const double idleCpu = CpuMs() - cpu;
        // The same paragraph unwrapped: one line of 2 MB.
        window.w.SetWrap(false);
        window.Paint();
        std::vector<double> unwrapped;
        for (int i = 0; i < 5; ++i)
            unwrapped.push_back(window.KeyShown(Qt::Key_X));
        return std::map<std::string, double>{{"key in a 2 MB paragraph (ms)", Median(keys)},
                                             {"cursor move in it (ms)", Median(moves)},
                                             {"idle CPU in 3 s with a blinking cursor (ms)", idleCpu},
                                             {"key in it unwrapped, one 2 MB line (ms)", Median(unwrapped)}};
    });

    // sed on the same text, as a file, in each round.
    const QString sedFile = dir.filePath(QStringLiteral("sed.txt"));
    auto sed = [&sedFile] {
        if (!QFile::exists(sedFile)) {
            QFile f(sedFile);
            f.open(QIODevice::WriteOnly);
            f.write(FiftyMb().toUtf8());
        }
        const double ms = Time([&] {
            QProcess::execute(QStringLiteral("sh"),
                              {QStringLiteral("-c"),
                               QStringLiteral("sed 's/meeting/session/g' '%1' >'%1.out'").arg(sedFile)});
        });
        return std::map<std::string, double>{{"sed 's/meeting/session/g' 50 MB >file (ms)", ms}};
    };
    run.Both(
        "replace",
        [](auto &window) {
            const double before = ResidentMb();
            window.Load(FiftyMb());
            ResetPeak();
            using W = std::remove_reference_t<decltype(window.w)>;
            const double replace = Time([&] {
                window.w.Search({QStringLiteral("meeting"), QStringLiteral("session"), 0, -1, W::ReplaceAll});
                window.Paint();
            });
            const double undo = Time([&] {
                window.w.Undo();
                window.Paint();
            });
            static const double matches = static_cast<double>(FiftyMb().count(QStringLiteral("meeting")));
            return std::map<std::string, double>{
                {"Replace All 'meeting' in 50 MB (ms)", replace},
                {"its Undo (ms)", undo},
                {"matches replaced (a count)", matches},
                {"peak memory added by both, times the file (not ms)", (PeakMb() - before) / FileMb()}};
        },
        sed);

    run.Both("rewrap", [](auto &window) {
        const QString text = QString::fromUtf8(Prose(16 << 20));
        std::u16string wrapped = text.toStdU16String();
        kiv::JoinLines(wrapped);
        kiv::WrapText(wrapped, 60);
        const QString rewrapped = QString::fromStdU16String(wrapped);
        window.Load(text);
        const double rewrap = Time([&] {
            window.w.ReplaceText(0, window.w.GetNumChars(), rewrapped);
            window.Paint();
        });
        const double undo = Time([&] {
            window.w.Undo();
            window.Paint();
        });
        return std::map<std::string, double>{{"Rewrap 16 MB to 60 columns (ms)", rewrap},
                                             {"its Undo (ms)", undo}};
    });

    run.Both("width", [](auto &window) {
        window.Load(FiftyMb());
        window.w.SetCursorPosition(window.w.GetNumChars() / 2);
        window.Paint();
        std::vector<double> runs;
        for (int width : {700, 900, 640, 900}) {
            runs.push_back(Time([&] {
                window.w.resize(width, 700);
                window.Paint();
            }));
        }
        return std::map<std::string, double>{
            {"width change with 50 MB open (ms)", Median(runs)},
            {"slowest width change (ms)", *std::max_element(runs.begin(), runs.end())}};
    });

    run.Both("scroll", [](auto &window) {
        window.Load(FiftyMb());
        // Pages from the top to the end of the text, however many that takes. Each frame's
        // processor time is kept beside its wall time: on a shared machine a frame's wall time
        // also holds the time other processes had the processor.
        std::vector<double> frames, cpu;
        for (int i = 0; i < 100000 && window.w.GetCursorPosition() < window.w.GetNumChars(); ++i) {
            const double before = ThreadCpuMs();
            frames.push_back(window.KeyShown(Qt::Key_PageDown));
            cpu.push_back(ThreadCpuMs() - before);
        }
        const auto slowest = std::max_element(frames.begin(), frames.end());
        auto top = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() * 999 / 1000];
        };
        return std::map<std::string, double>{
            {"page down, median frame (ms)", Median(frames)},
            {"page down, 99.9th percentile frame (ms)", top(frames)},
            {"page down, slowest frame (ms)", *slowest},
            {"page down, which frame was slowest (a count)", static_cast<double>(slowest - frames.begin())},
            {"page down, processor time of that frame (ms)",
             cpu[static_cast<size_t>(slowest - frames.begin())]},
            {"page down, most processor time of a frame (ms)", *std::max_element(cpu.begin(), cpu.end())},
            {"page down, frames to the end (a count)", static_cast<double>(frames.size())}};
    });

    run.Both("type", [](auto &window) {
        const double before = ResidentMb();
        window.Load(FiftyMb());
        ResetPeak();
        window.w.SetCursorPosition(window.w.GetNumChars() / 2);
        window.Paint();
        std::vector<double> keys, shown;
        for (int i = 0; i < 30; ++i)
            keys.push_back(window.KeyShown(Qt::Key_A));
        // The same with the paint the control asks for itself, as on screen, instead of a forced
        // paint of the whole view.
        for (int i = 0; i < 30; ++i)
            shown.push_back(Time([&] {
                QTest::keyClick(&window.w, Qt::Key_A);
                QApplication::processEvents();
            }));
        // Fifty keys at once, shown.
        const double burst = Time([&] {
            for (int i = 0; i < 50; ++i) {
                QKeyEvent *e =
                    new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
                QApplication::postEvent(&window.w, e);
            }
            QApplication::processEvents();
            window.Paint();
        });
        // A line that grows wider than the window, wrap off.
        window.w.SetWrap(false);
        window.Paint();
        std::vector<double> wide;
        for (int i = 0; i < 30; ++i)
            wide.push_back(window.KeyShown(Qt::Key_W));
        return std::map<std::string, double>{
            {"peak memory added while typing, times the file (not ms)", (PeakMb() - before) / FileMb()},
            {"a key with 50 MB open (ms)", Median(keys)},
            {"a key with 50 MB open, its own repaint only (ms)", Median(shown)},
            {"fifty keys at once, shown (ms)", burst},
            {"a key on a line wider than the window, wrap off (ms)", Median(wide)},
            {"slowest such key (ms)", *std::max_element(wide.begin(), wide.end())}};
    });

    // A save as Ctrl+S makes it: the Save command of the editor itself on a 50 MB file it opened
    // (LF, then CR LF line ends), so the text goes out of the control, is encoded and written
    // through the atomic write exactly as for the user. The peer is QSaveFile writing the same
    // bytes, in the same round.
    std::string saved[2];
    QString files[2];
    for (int crlf = 0; crlf < 2; ++crlf) {
        const QString text = FiftyMb();
        saved[crlf] = kiv::EncodeText(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()),
                                                          static_cast<size_t>(text.size())),
                                      kiv::Encoding::Utf8, crlf ? kiv::LineEnd::CrLf : kiv::LineEnd::Lf);
        files[crlf] = dir.filePath(crlf ? QStringLiteral("crlf.txt") : QStringLiteral("lf.txt"));
        QFile f(files[crlf]);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(saved[crlf].data(), static_cast<qint64>(saved[crlf].size())) !=
                static_cast<qint64>(saved[crlf].size()))
            std::fprintf(stderr, "could not write %s\n", qPrintable(files[crlf]));
    }
    run.Both(
        "save",
        [&dir, &saved, &files](auto &window) {
            constexpr int kSave = 105;
            std::map<std::string, double> got;
            // The editor's own save, once a round; the QPlainTextEdit round has no save to time.
            if constexpr (!std::is_same_v<std::decay_t<decltype(window)>, Window<MleWindow>>)
                return got;
            Editor editor(dir.filePath(QStringLiteral("KIV.INI")));
            editor.show();
            for (int crlf = 0; crlf < 2; ++crlf) {
                Document *doc = editor.OpenDocument(files[crlf], false);
                // The text comes in from the event loop: all of it in before the save is timed.
                while (doc && doc->Mle()->IsLoading())
                    QApplication::processEvents();
                got[crlf ? "save 50 MB, CR LF file (ms)" : "save 50 MB, LF file (ms)"] =
                    Time([&] { editor.Action(kSave)->trigger(); });
                if (!doc || QFileInfo(files[crlf]).size() != static_cast<qint64>(saved[crlf].size()))
                    std::fprintf(stderr, "the save failed or wrote other bytes\n");
                doc->close();
                QApplication::processEvents();
            }
            return got;
        },
        [&dir, &saved] {
            std::map<std::string, double> got;
            for (int crlf = 0; crlf < 2; ++crlf)
                got[crlf ? "QSaveFile, the CR LF bytes (ms)" : "QSaveFile, the LF bytes (ms)"] = Time([&] {
                    QSaveFile f(dir.filePath(QStringLiteral("raw.txt")));
                    f.open(QIODevice::WriteOnly);
                    f.write(saved[crlf].data(), static_cast<qint64>(saved[crlf].size()));
                    if (!f.commit())
                        std::fprintf(stderr, "QSaveFile failed\n");
                });
            return got;
        });
    return 0;
}
