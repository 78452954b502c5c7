/*
 * Turns a Face into a QFont, loading the matching font file into Qt on first use and falling back
 * to a family name when that yields nothing.
 */
#include "tools/skingen/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>
#include <map>

namespace tamarind::skingen {

namespace {

struct FontFile {
    const char* path;
    const char* fallback_family;
    bool bold;
    bool italic;
};

FontFile font_file(Face face) {
    switch (face) {
        case Face::Sans:
            return {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                    "Liberation Sans", false, false};
        case Face::SansBold:
            return {"/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
                    "Liberation Sans", true, false};
        case Face::SerifBoldItalic:
            return {"/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf",
                    "Liberation Serif", true, true};
    }
    return {"", "Sans", false, false};
}

QString family_for(Face face) {
    static std::map<Face, QString> loaded;
    // Each face is resolved once per run, so its file is registered with Qt at most once; a
    // fallback result is kept as well.
    if (auto it = loaded.find(face); it != loaded.end()) return it->second;
    const FontFile file = font_file(face);
    QString family = QString::fromLatin1(file.fallback_family);
    if (QFile::exists(QString::fromLatin1(file.path))) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file.path));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // A failed load gives id -1 and so an empty list, which leaves the fallback family in
        // place.
        if (!families.isEmpty()) family = families.front();
    }
    loaded.emplace(face, family);
    return family;
}

}  // namespace

QFont skin_font(Face face, int pixel_size) {
    const FontFile file = font_file(face);
    QFont font(family_for(face));
    // A size in pixels does not depend on the paint device's resolution, which keeps text at its
    // planned place.
    font.setPixelSize(pixel_size);
    font.setBold(file.bold);
    font.setItalic(file.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

}  // namespace tamarind::skingen
