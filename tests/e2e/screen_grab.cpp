// What the X screen shows, for the end-to-end tests: saved to a file (its format from the name),
// and the colours of one column of pixels printed as "y rrggbb" lines when a column is asked for.
//   kiv_screen_grab FILE [X Y0 Y1]
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 5) {
        std::fprintf(stderr, "usage: kiv_screen_grab FILE [X Y0 Y1]\n");
        return 2;
    }
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (!image.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "kiv_screen_grab: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc == 5) {
        const int x = std::atoi(argv[2]);
        for (int y = std::atoi(argv[3]); y <= std::atoi(argv[4]); ++y)
            if (image.valid(x, y))
                std::printf("%d %06x\n", y, image.pixel(x, y) & 0xFFFFFF);
    }
    return 0;
}
