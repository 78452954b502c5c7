// icongen: draws the program's icon into an icon theme folder, as the
// scalable SVG and the PNG sizes desktops look for, or into the .ico file
// the Windows program carries.

#include <QDir>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

#include "resources/app_icon.h"
#include "tools/icongen/ico_writer.h"
#include "tools/icongen/svg_writer.h"

namespace {

constexpr char kIconName[] = "org.tamarind.Tamarind";
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
// The sizes the Windows shell picks from at 100 % to 400 % scaling.
constexpr int kIcoSizes[] = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};

int fail(const QString& message) {
    std::fprintf(stderr, "icongen: %s\n", qPrintable(message));
    return 1;
}

// The apps folder of one size, made when missing.
QString apps_folder(const QString& theme, const QString& size) {
    const QString folder = QDir(theme).filePath(size + QStringLiteral("/apps"));
    return QDir().mkpath(folder) ? folder : QString();
}

int write_ico(const QString& file) {
    QList<QImage> pictures;
    for (int size : kIcoSizes) pictures.append(tamarind::resources::app_icon_picture(size));
    QSaveFile ico(file);
    const QByteArray bytes = tamarind::icongen::ico_file(pictures);
    if (bytes.isEmpty() || !ico.open(QIODevice::WriteOnly) || ico.write(bytes) < 0 ||
        !ico.commit()) {
        return fail(QStringLiteral("cannot write %1").arg(file));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Pictures without text are painted and written without a GUI
    // application, so no display platform is loaded at all.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (args.size() == 2 && args[0] == QStringLiteral("--ico")) return write_ico(args[1]);
    if (args.size() != 1 || args[0].startsWith('-')) {
        std::fprintf(stderr,
                     "usage: icongen <hicolor-folder> | icongen --ico <file.ico>\n"
                     "  writes scalable/apps/%s.svg and NxN/apps/%s.png,\n"
                     "  or the Windows icon file\n",
                     kIconName, kIconName);
        return 2;
    }
    const QString theme = args[0];
    const QString name = QString::fromLatin1(kIconName);

    const QString scalable = apps_folder(theme, QStringLiteral("scalable"));
    if (scalable.isEmpty()) return fail(QStringLiteral("cannot create folders in %1").arg(theme));
    QSaveFile svg(QDir(scalable).filePath(name + QStringLiteral(".svg")));
    if (!svg.open(QIODevice::WriteOnly) ||
        svg.write(tamarind::icongen::svg_document(tamarind::resources::app_icon_shapes(),
                                                  tamarind::resources::kAppIconGrid)
                      .toUtf8()) < 0 ||
        !svg.commit()) {
        return fail(QStringLiteral("cannot write %1").arg(svg.fileName()));
    }

    for (int size : kSizes) {
        const QString folder = apps_folder(theme, QStringLiteral("%1x%1").arg(size));
        const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
        if (folder.isEmpty() || !tamarind::resources::app_icon_picture(size).save(file, "png")) {
            return fail(QStringLiteral("cannot write %1").arg(file));
        }
    }
    return 0;
}
