// Writes the desktop icons of both programs at the sizes given (the build passes the theme's):
// <output folder>/<size>x<size>/apps/<name>.png, the layout of the hicolor theme.
//
// usage: appicons <output folder> <settings icon name> <player icon name> <size>...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <QDir>
#include <QString>

#include "AppIcons.h"

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 4; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty() || std::any_of(sizes.begin(), sizes.end(), [](int size) { return size <= 0; })) {
        std::fprintf(stderr,
                     "usage: appicons <output folder> <settings icon name> <player icon name> <size>...\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const struct {
        QString name;
        std::function<QImage(int)> render;
    } icons[] = {{QString::fromLocal8Bit(argv[2]), renderSettingsIcon},
                 {QString::fromLocal8Bit(argv[3]), renderPlayerIcon}};
    for (const int size : sizes) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!out.mkpath(folder)) {
            std::fprintf(stderr, "appicons: cannot create %s\n", qPrintable(out.filePath(folder)));
            return 1;
        }
        for (const auto& icon : icons) {
            const QString path = out.filePath(folder + u'/' + icon.name + QStringLiteral(".png"));
            if (!icon.render(size).save(path, "PNG")) {
                std::fprintf(stderr, "appicons: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
