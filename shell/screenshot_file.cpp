#include "shell/screenshot_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QStandardPaths>

#include "shell/home_folder.h"

namespace tamarind::shell {

namespace {

// Past this many files taken in one second something else is wrong.
constexpr int kMaxAttempts = 100;

}  // namespace

QString screenshot_folder() {
#ifndef _WIN32
    // Qt would take "/" for a home that is not there.
    if (home_folder(current_home_environment()).empty()) return QString();
#endif
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pictures.isEmpty() ? QString() : QDir(pictures).filePath(QStringLiteral("Tamarind"));
}

QString screenshot_name(const QDateTime& taken, int attempt) {
    // Hyphens separate the time because Windows file names cannot hold colons.
    QString name =
        QStringLiteral("Tamarind ") + taken.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    if (attempt > 1) name += QStringLiteral(" (%1)").arg(attempt);
    return name + QStringLiteral(".png");
}

ScreenshotResult save_screenshot(const QImage& picture, const QString& folder,
                                 const QDateTime& taken) {
    if (folder.isEmpty()) return {QString(), QStringLiteral("no pictures folder is known")};
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        return {folder, QStringLiteral("the folder cannot be made")};
    }
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const QString path = dir.filePath(screenshot_name(taken, attempt));
        QFile file(path);
        // NewOnly creates the file or fails: an existing file or link is
        // left alone, whatever it points to.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // exists() follows links and is false for a dangling one, hence the second test.
            if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) continue;
            return {path, file.errorString()};
        }
        QImageWriter writer(&file, "png");
        // Buffered bytes may fail only at the flush or close, so both are checked before reporting
        // success.
        if (writer.write(picture) && file.flush()) {
            file.close();
            if (file.error() == QFileDevice::NoError) return {path, QString()};
        }
        // UnknownError is also the writer's state without an error; the reason then comes from the
        // file, read before remove() resets it.
        const QString why = writer.error() != QImageWriter::UnknownError ? writer.errorString()
                                                                         : file.errorString();
        file.close();
        file.remove();
        return {path, why};
    }
    return {folder, QStringLiteral("every name for this second is taken")};
}

QString screenshot_notice(const ScreenshotResult& result) {
    // Written as the system writes paths: with backslashes on Windows.
    const QString path = QDir::toNativeSeparators(result.path);
    if (result.error.isEmpty()) return QStringLiteral("Screenshot saved:\n") + path;
    return QStringLiteral("Screenshot not saved:\n") + path + QStringLiteral("\n") + result.error;
}

}  // namespace tamarind::shell
