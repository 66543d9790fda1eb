// Writes the settings program's two pictures: the board photograph (progressive JPEG,
// 561 x 600) and the DC jack polarity symbol (24-bit BMP, 117 x 48).
//
// usage: boardpictures <output folder>
#include <cstdio>
#include <exception>
#include <vector>

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "BoardPhoto.h"
#include "JackSymbol.h"
#include "JpegWriter.h"

namespace {

void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        throw std::runtime_error(
            QStringLiteral("cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

} // namespace

int main(int argc, char** argv) {
    // Text rendering needs a GUI application, but never a display.
    std::vector<char*> args(argv, argv + argc);
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    args.insert(args.begin() + 1, {platformOption, offscreen});
    int count = int(args.size());
    QGuiApplication app(count, args.data());

    if (argc != 2) {
        std::fprintf(stderr, "usage: boardpictures <output folder>\n");
        return 2;
    }
    try {
        const QDir out(QString::fromLocal8Bit(argv[1]));
        const QByteArray jpeg = encodeProgressiveJpeg(renderBoardPhoto(), 90);
        writeFile(out.filePath(QStringLiteral("board.jpg")), jpeg);
        const QString bmpPath = out.filePath(QStringLiteral("dcjack.bmp"));
        if (!renderJackSymbol().save(bmpPath, "BMP"))
            throw std::runtime_error(QStringLiteral("cannot write %1").arg(bmpPath).toStdString());
        std::printf("board.jpg: %lld bytes\n", static_cast<long long>(jpeg.size()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "boardpictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
