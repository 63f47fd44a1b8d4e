// Builds the application and hands control to the start routine.
#include "app/MainThread.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Kivet Editor"));
    // Qt reads no switches of ours: the arguments are taken as given.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    MainThread mainThread(arguments);
    return mainThread.Start();
}
