// The build's one picture tool: the program's icon at one size of the icon theme.
// Usage: horaweld_scale_icon SOURCE.png SIZE TARGET.png
#include <QImage>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: horaweld_scale_icon SOURCE.png SIZE TARGET.png\n", stderr);
        return 2;
    }
    const QImage source(QString::fromLocal8Bit(argv[1]));
    bool ok = false;
    const int size = QString::fromLatin1(argv[2]).toInt(&ok);
    if (source.isNull() || !ok || size <= 0) {
        std::fprintf(stderr, "horaweld_scale_icon: cannot read %s at size %s\n", argv[1], argv[2]);
        return 1;
    }
    // 8 bits a channel with alpha: what every icon theme reader takes.
    const QImage scaled = source.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    return scaled.save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
}
