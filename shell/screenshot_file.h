#pragma once

// Screenshots of the face: PNG files in a folder of their own, named by the
// date and time they were taken. A file is only ever created, never
// written through: a name already taken, by a file or by a link planted
// there, gets the next free name.

#include <QDateTime>
#include <QImage>
#include <QString>

namespace tamarind::shell {

struct ScreenshotResult {
    QString path;   // the file written, or the one that could not be
    QString error;  // empty when written
};

// "Tamarind" in the user's pictures folder; empty with no home folder.
QString screenshot_folder();

// "Tamarind 2026-12-20 07-55-03.png", or with " (2)", " (3)" ... before
// the extension when that name is taken.
QString screenshot_name(const QDateTime& taken, int attempt);

// Writes `picture` into `folder` (made when missing) under the first free
// name for `taken`.
ScreenshotResult save_screenshot(const QImage& picture, const QString& folder,
                                 const QDateTime& taken);

// What the notice over the face says about it.
QString screenshot_notice(const ScreenshotResult& result);

}  // namespace tamarind::shell
