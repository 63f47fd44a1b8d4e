// The edit control at size, in the real main window and through its menu items, beside what a user
// would otherwise reach for. Each round runs ours and then the peer's, so a busy moment on a shared
// machine falls on both; every run is printed, then the median and the spread.
//
//   xvfb-run -a bench_edit [--rounds N] [--only copy,paste,save,replace,rewrap,type,open]
//
// Needs an X display: the paste is another program reading the clipboard over X.
#include "Measure.h"
#include "app/Editor.h"
#include "document/Document.h"
#include "edit/FormatForm.h"
#include "edit/MleWindow.h"
#include "edit/SearchDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

constexpr int kSave = 105;
constexpr int kUndo = 201;
constexpr int kCopy = 203;
constexpr int kFind = 208;
constexpr int kSelectAll = 210;
constexpr int kParagraph = 502;

// Answers the next modal dialog that opens.
template <class D> void WhenOpen(std::function<void(D &)> act)
{
    // The zero timer fires once an event loop runs, so this must be called before the command that
    // opens the dialog. The lambda holds its own copy of act, because WhenOpen has returned by
    // then. If the active modal widget is not a D, nothing happens.
    QTimer::singleShot(0, [act] {
        if (auto *d = qobject_cast<D *>(QApplication::activeModalWidget()))
            act(*d);
    });
}

// Drives one Editor whose files all live in a temporary directory. Each measurement opens
// generated text, runs its rounds, prints the series and closes the documents, so the next one
// starts without them.
class Bench
{
  public:
    explicit Bench(int rounds) : rounds_(rounds)
    {
        editor_ = new Editor(dir_.filePath("KIV.INI"));
        editor_->show();
    }
    // The editor goes first: dir_ is destroyed after this body and removes the files the editor
    // was using.
    ~Bench() { delete editor_; }

    // Writes the bytes to a file in the temporary directory and returns only when the control has
    // loaded it, so loading never falls into a measured time.
    Document *Open(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir_.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        Document *doc = editor_->OpenDocument(f.fileName(), false);
        WaitLoaded(doc);
        return doc;
    }
    void WaitLoaded(Document *doc)
    {
        while (doc->Mle()->IsLoading())
            QApplication::processEvents();
        // One more turn handles what the end of loading has left in the event queue.
        QApplication::processEvents();
    }
    void CloseAll()
    {
        // Several benchmarks leave edits behind; with the flag cleared the documents are closed as
        // unmodified.
        for (Document *d : editor_->Documents())
            d->Mle()->SetModified(false);
        editor_->CloseAllDocuments();
        QApplication::processEvents();
    }
    void Trigger(int command) { editor_->Action(command)->trigger(); }

    void Copy(int mb)
    {
        // The size is widened before the shift; 10 MB is 10 << 20 = 10485760 bytes, and Prose
        // stops just past that.
        const QByteArray bytes = Prose(qsizetype(mb) << 20);
        const QString text = QString::fromUtf8(bytes);
        Open("copy.txt", bytes);
        Series ours{"Copy " + std::to_string(mb) + " MB (Select all, Copy)", {}};
        Series plain{"QClipboard::setText of the same text", {}};
        for (int r = 0; r < rounds_; ++r) {
            // Selecting stays outside the clock, so only the Copy command itself is timed.
            Trigger(kSelectAll);
            ours.ms.push_back(Time([&] { Trigger(kCopy); }));
            plain.ms.push_back(Time([&] { QGuiApplication::clipboard()->setText(text); }));
        }
        Print({ours, plain});
        CloseAll();
    }

    // Another program takes the selection: a child process reads the clipboard over X.
    void Paste(int mb)
    {
        const QByteArray bytes = Prose(qsizetype(mb) << 20);
        const QString text = QString::fromUtf8(bytes);
        Open("paste.txt", bytes);
        Series ours{"another program pastes " + std::to_string(mb) + " MB copied here", {}};
        Series plain{"the same from a plain QClipboard::setText", {}};
        for (int r = 0; r < rounds_; ++r) {
            Trigger(kSelectAll);
            Trigger(kCopy);
            // Prose is plain ASCII, so its byte count is also the number of characters the child
            // should receive.
            ours.ms.push_back(PasteInChild(bytes.size()));
            QGuiApplication::clipboard()->setText(text);
            plain.ms.push_back(PasteInChild(bytes.size()));
        }
        Print({ours, plain});
        CloseAll();
    }

    void Save(int mb)
    {
        const QByteArray bytes = Prose(qsizetype(mb) << 20);
        Document *doc = Open("save.txt", bytes);
        Series ours{"Save " + std::to_string(mb) + " MB", {}};
        Series floor{"QSaveFile of the same bytes", {}};
        for (int r = 0; r < rounds_; ++r) {
            doc->Mle()->SetCursorPosition(0);
            // Each round adds one character at the top, so every save has a changed document to
            // write. The peer keeps writing the original bytes, a few characters fewer.
            doc->Mle()->AddString(r % 2 ? "x" : "y");
            ours.ms.push_back(Time([&] { Trigger(kSave); }));
            floor.ms.push_back(Time([&] {
                // QSaveFile writes a temporary file and renames it on commit(), so the floor
                // includes that rename but no text encoding.
                QSaveFile f(dir_.filePath("floor.txt"));
                f.open(QIODevice::WriteOnly);
                f.write(bytes);
                f.commit();
            }));
        }
        Print({ours, floor});
        CloseAll();
    }

    void Replace(int mb)
    {
        const QByteArray bytes = Prose(qsizetype(mb) << 20);
        Document *doc = Open("replace.txt", bytes);
        const QString file = dir_.filePath("sed.txt");
        // QFile::copy does not overwrite, so an older copy has to go first.
        QFile::remove(file);
        QFile::copy(dir_.filePath("replace.txt"), file);
        Series ours{"Replace All \"mail\" by \"letter\", " + std::to_string(mb) + " MB", {}};
        Series undo{"its Undo", {}};
        Series sed{"sed 's/mail/letter/g' file >out", {}};
        for (int r = 0; r < rounds_; ++r) {
            doc->Mle()->SetCursorPosition(0);
            WhenOpen<SearchDlg>([](SearchDlg &d) {
                d.findChild<QLineEdit *>("267")->setText("mail");
                d.findChild<QLineEdit *>("268")->setText("letter");
                d.findChild<QCheckBox *>("269")->setChecked(true);
                d.findChild<QPushButton *>(QString::number(SearchDlg::ReplaceAllButton))->click();
            });
            // The dialog's answer was set up before the clock starts but runs within it, so the
            // figure includes opening the dialog and filling in its fields.
            ours.ms.push_back(Time([&] {
                Trigger(kFind);
                QApplication::processEvents();
            }));
            // Undo is timed and also restores the text, so the next round again finds every "mail"
            // to replace.
            undo.ms.push_back(Time([&] {
                Trigger(kUndo);
                QApplication::processEvents();
            }));
            sed.ms.push_back(Time([&] {
                QProcess::execute("sh", {"-c", "sed 's/mail/letter/g' '" + file + "' >'" + file + ".out'"});
            }));
        }
        // One comparison after the last round covers them all, since an Undo that failed earlier
        // would normally still show here.
        if (doc->Mle()->AllText().toUtf8() != bytes)
            std::printf("  (Undo did not bring the text back!)\n");
        Print({ours, undo, sed});
        CloseAll();
    }

    void Rewrap(int mb)
    {
        const QByteArray bytes = Prose(qsizetype(mb) << 20);
        Document *doc = Open("rewrap.txt", bytes);
        Series ours{"Rewrap of the whole " + std::to_string(mb) + " MB document at 60 and back at 72", {}};
        Series fmt{"fmt -w 60 file >out", {}};
        // The rounds change the document only in memory, so fmt reads the original prose from this
        // file each time.
        const QString file = dir_.filePath("rewrap.txt");
        for (int r = 0; r < rounds_; ++r) {
            // The pass at 72 sets the lines back to the wider measure, so each pass at 60 has real
            // work to do.
            for (int width : {60, 72}) {
                Trigger(kSelectAll);
                WhenOpen<FormatForm>([width](FormatForm &f) {
                    auto *field = f.findChild<QLineEdit *>(QString::number(FormatForm::WrapField));
                    if (field)
                        field->setText(QString::number(width));
                    f.findChild<QPushButton *>(QString::number(FormatForm::RewrapButton))->click();
                    f.findChild<QPushButton *>(QString::number(FormatForm::DoneButton))->click();
                });
                const double ms = Time([&] {
                    Trigger(kParagraph);
                    QApplication::processEvents();
                });
                // Only the pass at 60 is kept, as the counterpart of fmt -w 60.
                if (width == 60)
                    ours.ms.push_back(ms);
            }
            fmt.ms.push_back(Time([&] {
                QProcess::execute("sh", {"-c", "fmt -w 60 '" + file + "' >/dev/null"});
            }));
        }
        (void)doc;
        Print({ours, fmt});
        CloseAll();
    }

    // Keys typed into the middle of one long paragraph with word wrap on, each until it is painted.
    void Type(int kb)
    {
        QByteArray bytes = Prose(qsizetype(kb) << 10);
        // Without line ends the text is a single paragraph; 2048 KB makes one of about 2 MB.
        bytes.replace('\n', ' ');
        Document *doc = Open("type.txt", bytes);
        MleWindow *mle = doc->Mle();
        // The command is triggered only while wrap is off, so a setting that is already on stays
        // on.
        if (!editor_->WordWrap())
            Trigger(704);
        mle->SetCursorPosition(static_cast<int>(bytes.size() / 2));
        mle->setFocus();
        QApplication::processEvents();
        Series ours{"a key typed in one " + std::to_string(kb) + " KB paragraph, word wrap on", {}};
        for (int r = 0; r < std::max(rounds_, 7); ++r)
            ours.ms.push_back(Time([&] {
                QTest::keyClick(mle, Qt::Key_X);
                // repaint() paints at once instead of queuing an update, so the time runs until
                // the key's result is drawn.
                mle->viewport()->repaint();
            }));
        Print({ours});
        CloseAll();
    }

  private:
    // Times a child from its start to its exit, so the figure includes program startup as well as
    // the transfer. Both series carry that same cost.
    static double PasteInChild(qsizetype expected)
    {
        QProcess child;
        QElapsedTimer t;
        t.start();
        child.start(QCoreApplication::applicationFilePath(), {"--paste-child"});
        // The clipboard is served from this event loop while the child reads it.
        while (child.state() != QProcess::NotRunning)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
        const qsizetype got = child.readAllStandardOutput().trimmed().toLongLong();
        // A shortfall of up to 16 characters is accepted. A child that did not start prints
        // nothing, which counts as 0 and is reported here; the time is returned all the same.
        if (got < expected - 16)
            std::printf("  (the child pasted %lld characters of %lld)\n", static_cast<long long>(got),
                        static_cast<long long>(expected));
        return ms;
    }

    int rounds_;
    QTemporaryDir dir_;
    Editor *editor_;
};

} // namespace

int main(int argc, char **argv)
{
    // The child run comes before the options and the display check: it prints the length of the
    // clipboard text for PasteInChild and exits without creating an editor.
    if (argc > 1 && !std::strcmp(argv[1], "--paste-child")) {
        QApplication app(argc, argv);
        std::printf("%lld\n", static_cast<long long>(QGuiApplication::clipboard()->text().size()));
        return 0;
    }
    int rounds = 5;
    std::string only = "copy,paste,save,replace,rewrap,type";
    // Options are read in pairs, so a last option without a value is ignored, and an unknown one
    // is skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--only"))
            only = argv[i + 1];
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_edit needs an X display (run it under Xvfb)\n");
        return 2;
    }
    // Qt picks its platform plugin when the QApplication is constructed, so this has to be set
    // before.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // Declared after app, so the editor's widgets are destroyed while the QApplication still
    // exists.
    Bench bench(rounds);
    auto wanted = [&](const char *name) {
        // Commas around both sides make only whole names match: ",type," is found in
        // ",copy,type,", but a part such as "typ" is not.
        return ("," + only + ",").find(std::string(",") + name + ",") != std::string::npos;
    };
    std::printf("%d rounds, ours and the peer's interleaved\n", rounds);
    if (wanted("copy"))
        for (int mb : {10, 50})
            bench.Copy(mb);
    if (wanted("paste"))
        for (int mb : {10, 50})
            bench.Paste(mb);
    if (wanted("save"))
        for (int mb : {16, 50})
            bench.Save(mb);
    if (wanted("replace"))
        bench.Replace(50);
    if (wanted("rewrap"))
        bench.Rewrap(16);
    if (wanted("type"))
        bench.Type(2048);
    return 0;
}
