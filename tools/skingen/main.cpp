// skingen: draws the default skin into a run folder, and renders previews of
// a skin folder as the main window would show it.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QThreadPool>
#include <cstdio>

#include "tools/skingen/element_map.h"
#include "tools/skingen/manual_pages.h"
#include "tools/skingen/preview.h"
#include "tools/skingen/skin_writer.h"

namespace {

constexpr const char* kUsage =
    "usage: skingen <run-folder>\n"
    "         draw the default skin: Config.ini, Graphics/Skin/, Graphics/Backdrops/,\n"
    "         and the manual, Graphics/Manual/\n"
    "       skingen --preview <run-folder> <out.png> <state>\n"
    "         compose the face from the folder's Config.ini in one state\n"
    "       skingen --preview-all <run-folder> <out-folder>\n"
    "         every state as <state>.png\n"
    "       skingen --element-map <run-folder> <out.png>\n"
    "         the face with every element outlined and numbered (ImageN)\n"
    "states: %s\n";

int fail(const QString& message) {
    std::fprintf(stderr, "skingen: %s\n", qPrintable(message));
    return 1;
}

int usage() {
    std::fprintf(stderr, kUsage, qPrintable(tamarind::skingen::preview_states().join(", ")));
    return 2;
}

int preview(const QString& folder, const QString& out, const QString& state) {
    QString error;
    const auto image = tamarind::skingen::render_preview(folder, state, &error);
    if (!image) return fail(error);
    if (!image->save(out, "png")) return fail(QStringLiteral("cannot write %1").arg(out));
    return 0;
}

// The offscreen platform's remarks about the desktop session (no runtime
// folder and the like) mean nothing here; real failures are reported by the
// generator itself.
void quiet_platform(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
    // Fonts need a GUI application; no display is needed or used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet_platform);
    QGuiApplication app(argc, argv);
    // The pictures are small; threads handing out slices of them cost more
    // than they save.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    const QStringList args = app.arguments().mid(1);

    if (args.size() == 1 && !args[0].startsWith('-')) {
        if (const auto error = tamarind::skingen::write_skin(args[0])) return fail(*error);
        if (const auto error = tamarind::skingen::write_manual(args[0])) return fail(*error);
        return 0;
    }
    if (args.size() == 4 && args[0] == "--preview") return preview(args[1], args[2], args[3]);
    if (args.size() == 3 && args[0] == "--element-map") {
        QString error;
        const auto map = tamarind::skingen::render_element_map(args[1], &error);
        if (!map) return fail(error);
        if (!map->save(args[2], "png")) return fail(QStringLiteral("cannot write %1").arg(args[2]));
        return 0;
    }
    if (args.size() == 3 && args[0] == "--preview-all") {
        if (!QDir().mkpath(args[2])) return fail(QStringLiteral("cannot create %1").arg(args[2]));
        for (const QString& state : tamarind::skingen::preview_states()) {
            if (const int rc = preview(args[1], QDir(args[2]).filePath(state + ".png"), state))
                return rc;
        }
        return 0;
    }
    return usage();
}
