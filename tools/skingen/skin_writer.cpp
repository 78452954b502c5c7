/*
 * Draws the skin pictures, saves them below the run folder and writes the Config.ini that
 * describes them. write_skin collects a rectangle and file name per element while saving, checks
 * that the whole element list is covered, then adds backdrop and logo and hands the collected
 * entries to config_text. The first failure stops the work and is returned as text; files written
 * up to then stay on disk.
 */
#include "tools/skingen/skin_writer.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTextStream>
#include <map>
#include <string>

#include "tools/skingen/device_art.h"
#include "tools/skingen/elements.h"
#include "tools/skingen/face_layout.h"
#include "tools/skingen/lcd_art.h"
#include "tools/skingen/raster.h"

namespace tamarind::skingen {

namespace {

// Shared by the saved files and the [Fullscreen] section, so the two cannot drift apart.
constexpr const char* kBackdropFile = "backdrop.jpg";
constexpr const char* kLogoFile = "logo.png";

struct Entry {
    QRect rect;
    QString file;  // "nil" for an element without a picture of its own
};

// Returns nothing on success. A negative quality leaves the writer's default in place.
std::optional<QString> save(const QImage& image, const QString& path, const char* format,
                            int quality = -1) {
    QImageWriter writer(path, format);
    if (quality >= 0) writer.setQuality(quality);
    if (!writer.write(image)) {
        return QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
    }
    return std::nullopt;
}

// Needs an entry for every name in kElementNames: at() throws on a missing one, which is why
// write_skin checks the map before calling.
QString config_text(const std::map<std::string, Entry>& entries) {
    QString text;
    QTextStream out(&text);
    const auto line = [&](const QString& s) { out << s << '\n'; };
    line(QStringLiteral("; Meadow Run, the default Tamarind skin."));
    line(QStringLiteral(
        "; Drawn by tools/skingen at build time: change the generator, not this file."));
    line(QString());
    line(QStringLiteral("[Common]"));
    line(QStringLiteral("SkinDir=Graphics\\Skin\\"));
    line(QStringLiteral("GameHeight=%1").arg(kFaceSize.height()));
    line(QStringLiteral("GameWidth=%1").arg(kFaceSize.width()));
    line(QString());
    line(QStringLiteral("[Fullscreen]"));
    line(QStringLiteral("BackdropDir=Graphics\\Backdrops\\"));
    line(QStringLiteral("BackdropFile=%1").arg(QLatin1String(kBackdropFile)));
    line(QStringLiteral("; The backdrop fades into BgColor at its edges; shown at its own size."));
    line(QStringLiteral("BackdropStretch=0"));
    line(QStringLiteral("BgColor=%1")
             .arg(QLatin1String(kBackdropEdgeText.data(), kBackdropEdgeText.size())));
    line(QStringLiteral("GameOffsetX=Center"));
    line(QStringLiteral("GameOffsetY=Center"));
    line(QStringLiteral("LogoFile=%1").arg(QLatin1String(kLogoFile)));
    line(QStringLiteral("LogoPosition=%1").arg(kLogoPosition));
    line(QString());
    line(QStringLiteral("[VideoMode]"));
    line(QStringLiteral("TranspColor=%1")
             .arg(QLatin1String(kKeyColourText.data(), kKeyColourText.size())));
    // The section number is the list position plus one, and the preview looks elements up by the
    // same count. The element name goes out just as an INI comment, so reordering the list changes
    // what a section number means.
    for (size_t i = 0; i < kElementNames.size(); ++i) {
        const std::string name(kElementNames[i]);
        const Entry& e = entries.at(name);
        line(QString());
        line(QStringLiteral("[Image%1]").arg(i + 1));
        line(QStringLiteral("; %1").arg(QString::fromStdString(name)));
        line(QStringLiteral("Filename=%1").arg(e.file));
        line(QStringLiteral("Left=%1").arg(e.rect.left()));
        line(QStringLiteral("Top=%1").arg(e.rect.top()));
        line(QStringLiteral("Width=%1").arg(e.rect.width()));
        line(QStringLiteral("Height=%1").arg(e.rect.height()));
    }
    line(QString());
    line(QStringLiteral("[Manual]"));
    line(QStringLiteral("ManualDir=Graphics\\Manual\\"));
    line(QStringLiteral("ManualHeight=270"));
    line(QStringLiteral("ManualWidth=415"));
    return text;
}

}  // namespace

std::optional<QString> write_skin(const QString& run_folder) {
    const QDir root(run_folder);
    const QString skin_dir = root.filePath(QStringLiteral("Graphics/Skin"));
    const QString backdrop_dir = root.filePath(QStringLiteral("Graphics/Backdrops"));
    // mkpath also makes missing parent folders and succeeds when the folder already exists.
    for (const QString& dir : {skin_dir, backdrop_dir}) {
        if (!QDir().mkpath(dir)) return QStringLiteral("cannot create %1").arg(dir);
    }

    const std::vector<Picture> segments = lcd_segments();
    const std::vector<QRect> digits = digit_positions();
    // The device art takes the segments and digit rectangles as input, so those two come first.
    const DeviceArt device = device_art(segments, digits);

    std::map<std::string, Entry> entries;
    // Bitmaps lose their alpha in the RGB32 conversion, while PNG files keep it as straight alpha.
    // The entry is recorded even if saving fails; write_skin then returns before the map is used.
    const auto put = [&](const std::string& name, QRect rect, const QImage& image,
                         bool bitmap) -> std::optional<QString> {
        const QString file = QString::fromStdString(name) + (bitmap ? ".bmp" : ".png");
        entries[name] = {rect, file};
        const QString path = QDir(skin_dir).filePath(file);
        return bitmap ? save(image.convertToFormat(QImage::Format_RGB32), path, "bmp")
                      : save(straight(image), path, "png");
    };

    // From here on the first error sticks: the checks skip the remaining pictures, and the loops
    // merely run out.
    std::optional<QString> error =
        put("im_background", QRect(QPoint(0, 0), kFaceSize), device.body, true);
    if (!error) error = put(device.glass.name, device.glass.rect, device.glass.image, false);
    for (const Picture& p : device.tops) {
        if (!error) error = put(p.name, p.rect, p.image, false);
    }
    for (const Picture& p : device.downs) {
        if (!error) error = put(p.name, p.rect, p.image, true);
    }
    for (const Picture& p : segments) {
        if (!error) error = put(p.name, p.rect, p.image, false);
    }
    if (error) return error;
    // Digit positions have a place but no picture; "nil" makes the preview load none, and the
    // names count from 1.
    for (size_t i = 0; i < digits.size(); ++i) {
        entries["im_panel_digit_pos_" + std::to_string(i + 1)] = {digits[i], QStringLiteral("nil")};
    }
    for (std::string_view name : kElementNames) {
        if (!entries.count(std::string(name))) {
            return QStringLiteral("internal: no picture drawn for %1")
                .arg(QLatin1String(name.data(), name.size()));
        }
    }

    if ((error = save(backdrop(), QDir(backdrop_dir).filePath(QLatin1String(kBackdropFile)), "jpg",
                      90))) {
        return error;
    }
    if ((error = save(straight(logo()), QDir(backdrop_dir).filePath(QLatin1String(kLogoFile)),
                      "png"))) {
        return error;
    }

    // Written last, so a failure while saving pictures leaves an existing Config.ini untouched.
    // Opening without text mode keeps the line ends as a bare newline on every platform.
    QFile config(root.filePath(QStringLiteral("Config.ini")));
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return QStringLiteral("cannot write %1: %2").arg(config.fileName(), config.errorString());
    }
    const QByteArray bytes = config_text(entries).toUtf8();
    // write returns -1 or a short count on failure, so the length is compared.
    if (config.write(bytes) != bytes.size()) {
        return QStringLiteral("cannot write %1: %2").arg(config.fileName(), config.errorString());
    }
    return std::nullopt;
}

}  // namespace tamarind::skingen
