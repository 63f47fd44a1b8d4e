// Builds the application and hands control to the start routine.
#include "app/CommandLine.h"
#include "app/MainThread.h"
#include "edit/MleWindow.h"
#include "platform/StandardOptions.h"
#include "ui/FormDecorations.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace
{

// For the start-up benchmark: with KIV_REPORT_FIRST_PAINT set, the first paint of a document's
// text (or of the main window when no document opens) is reported on standard output, then the
// moment the whole text is in, and the program ends.
class FirstPaintReporter final : public QObject
{
  public:
    // The clock was started when the program began, before the application object was built.
    FirstPaintReporter(bool waitForText, QElapsedTimer clock) : clock_(clock), waitForText_(waitForText) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !done_ && IsWanted(watched)) {
            done_ = true;
            std::printf("first paint after %lld ms\n", static_cast<long long>(clock_.elapsed()));
            std::fflush(stdout);
            edit_ = qobject_cast<MleWindow *>(static_cast<QWidget *>(watched)->parentWidget());
            ReportWhenLoaded();
        }
        return false;
    }

  private:
    void ReportWhenLoaded()
    {
        if (edit_ && edit_->IsLoading()) {
            QTimer::singleShot(1, this, &FirstPaintReporter::ReportWhenLoaded);
            return;
        }
        std::printf("loaded after %lld ms\n", static_cast<long long>(clock_.elapsed()));
        std::fflush(stdout);
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }

    bool IsWanted(QObject *watched) const
    {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w)
            return false;
        if (!waitForText_)
            return w->isWindow();
        auto *edit = qobject_cast<MleWindow *>(w->parentWidget());
        return edit && edit->viewport() == w && edit->GetNumChars() > 0;
    }

    QElapsedTimer clock_;
    bool waitForText_;
    bool done_ = false;
    QPointer<MleWindow> edit_;
};

} // namespace

int main(int argc, char **argv)
{
    // Answered before the switches (where "--" starts hidden) and before there is any display.
    if (const auto answered =
            kiv::AnswerStandardOption("kiv", {argv + 1, argv + argc}, kiv::CommandLineHelp()))
        return *answered;
    QElapsedTimer clock;
    clock.start();
    // Qt sees only the program name: its own options (-platform, -style, -display ...) would eat
    // the editor's switches and file names. QT_QPA_PLATFORM and the like still choose for Qt.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    app.setApplicationName(QStringLiteral("Kivet Editor"));
    app.setWindowIcon(QIcon(QStringLiteral(":/kivet.xpm")));
    FormDecorations::Install(app);
    // File names are bytes: taken as given, not decoded.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (std::getenv("KIV_REPORT_FIRST_PAINT"))
        app.installEventFilter(new FirstPaintReporter(argc > 1, clock));
    MainThread mainThread(arguments);
    return mainThread.Start();
}
