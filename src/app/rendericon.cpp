// kestrune_rendericon: a build step, not an installed program. It draws the menu icon's SVG
// at the fixed sizes of the desktop's icon theme, for menus and docks that take no SVG.
// Usage: kestrune_rendericon SVG SIZE PNG

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("usage: kestrune_rendericon SVG SIZE PNG\n", stderr);
        return 2;
    }
    // The build has no display: the picture is drawn into memory only.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool sized = false;
    const int size = args.at(2).toInt(&sized);
    QSvgRenderer svg(args.at(1));
    if (!svg.isValid() || !sized || size < 1 || size > 1024) {
        std::fprintf(stderr, "kestrune_rendericon: cannot draw %s at %s pixels\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    if (!image.save(args.at(3), "PNG")) {
        std::fprintf(stderr, "kestrune_rendericon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
