// Renders the desktop icon's SVG into the PNG sizes of the hicolor theme:
//   velomi_render_icon <input.svg> <output-dir> <size>...
// writes <output-dir>/<size>x<size>/apps/<basename of input>.png for each size.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Runs during the build, where no display may exist.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform variable must be set before this point, because the application picks its
    // platform plugin when it is constructed; QSvgRenderer and QPainter need the application to
    // exist.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Needs the input, the output directory and at least one size. Exit code 2 marks a usage error
    // and 1 a failure to read or write.
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: velomi_render_icon <input.svg> <output-dir> <size>...\n");
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "velomi_render_icon: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    // completeBaseName keeps everything before the last dot, so app.icon.svg gives app.icon.
    const QString name = QFileInfo(args[1]).completeBaseName();
    // Sizes are handled in order, and a bad size stops the run with the earlier sizes already
    // written.
    for (const QString& sizeText : args.mid(3)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "velomi_render_icon: bad size %s\n", qPrintable(sizeText));
            return 2;
        }
        // Filled transparent so any area the SVG leaves unpainted stays clear in the PNG.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The SVG is drawn into the full square, scaled to fill it.
        svg.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        // With output icons and size 48 this gives icons/48x48/apps; both %2 markers take the same
        // argument.
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
        const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        // mkpath creates missing parents and also succeeds when the directory already exists; save
        // takes the format from the .png suffix.
        if (!QDir().mkpath(dir) || !image.save(path)) {
            std::fprintf(stderr, "velomi_render_icon: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
