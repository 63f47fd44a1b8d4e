// Makes the hicolor icons of the desktop entry from the program's own icon: one PNG per size,
// in the folder layout of the icon theme (SIZExSIZE/apps/kivet.png under the output folder).
#include <QDir>
#include <QImage>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kiv_icon_sizes ICON OUTDIR\n");
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull()) {
        std::fprintf(stderr, "kiv_icon_sizes: cannot read %s\n", argv[1]);
        return 1;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        // Whole multiples keep the drawing's sharp edges; the small sizes need smoothing.
        const Qt::TransformationMode mode =
            size % icon.width() == 0 ? Qt::FastTransformation : Qt::SmoothTransformation;
        const QImage scaled = icon.scaled(size, size, Qt::KeepAspectRatio, mode);
        if (!QDir().mkpath(dir) || !scaled.save(dir + QStringLiteral("/kivet.png"), "PNG")) {
            std::fprintf(stderr, "kiv_icon_sizes: cannot write %s/kivet.png\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
