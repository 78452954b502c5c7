/*
 * Composes a picture of the device face from the skin's INI file and the images it names. A state
 * name is first turned into a FaceSpec; the renderer then reads Config.ini, loads the element
 * pictures, lends number pictures to the digit positions and paints the visible elements in the
 * order of kStackOrder. The two steps share no state, so render_face also takes a FaceSpec built
 * elsewhere. An unreadable INI file or element picture gives an empty optional with the error text
 * set.
 */
#include "tools/skingen/preview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTextStream>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/skingen/elements.h"

namespace tamarind::skingen {

namespace {

// A plain INI reader: case-insensitive names, trimmed values, ';' comments.
class Ini {
public:
    // A repeated key keeps its last value. Lines that are neither a header nor name=value are
    // skipped, so loading fails only when the file cannot be opened.
    bool load(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
        QString section;
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.startsWith('[') && line.endsWith(']')) {
                section = line.mid(1, line.size() - 2).trimmed().toLower();
            } else if (const int eq = line.indexOf('='); eq > 0 && !line.startsWith(';')) {
                m_values[section][line.left(eq).trimmed().toLower()] = line.mid(eq + 1).trimmed();
            }
        }
        return true;
    }
    QString text(const QString& section, const QString& key, const QString& fallback) const {
        const auto s = m_values.find(section.toLower());
        if (s == m_values.end()) return fallback;
        const auto k = s->second.find(key.toLower());
        return k == s->second.end() ? fallback : k->second;
    }
    // An empty or unparsable value gives the fallback too, whereas text() returns an empty value
    // as it stands.
    int number(const QString& section, const QString& key, int fallback) const {
        bool ok = false;
        const int v = to_int(text(section, key, QString()), &ok);
        return ok ? v : fallback;
    }
    // Hex, as "$ff" or "0xff", is parsed unsigned so that eight-digit colours with the top bit set
    // are accepted and keep their bit pattern in the int.
    static int to_int(QString t, bool* ok) {
        t = t.trimmed();
        if (t.startsWith('$')) return static_cast<int>(t.mid(1).toUInt(ok, 16));
        if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
            return static_cast<int>(t.mid(2).toUInt(ok, 16));
        }
        return t.toInt(ok, 10);
    }

private:
    std::map<QString, std::map<QString, QString>> m_values;
};

// The low byte is red and the third byte blue, the reverse of QRgb: "$000000ff" becomes pure red.
// The top byte is ignored.
QRgb colour_of(const QString& text, QRgb fallback) {
    bool ok = false;
    const auto v = static_cast<unsigned>(Ini::to_int(text, &ok));
    if (!ok) return fallback;
    return qRgb(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff);
}

QString folder_of(const QDir& root, QString folder) {
    folder.replace('\\', '/');
    return root.filePath(folder);
}

struct Element {
    QRect rect;
    QImage image;
    bool png = false;
};

std::string numbered(const char* prefix, int n, bool two_digits) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, two_digits ? "%s%02d" : "%s%d", prefix, n);
    return buffer;
}

// An unhandled name yields a spec with nothing lit and four blank digits. Branches that assign
// s.lit do so before calling the helpers, because the assignment replaces the whole set.
FaceSpec state_for(const QString& name) {
    FaceSpec s;
    const auto lane_items = [&](const std::vector<int>& lane1, const std::vector<int>& lane2) {
        for (int c : lane1) s.lit.insert(numbered("im_item_1_", c, true));
        for (int c : lane2) s.lit.insert(numbered("im_item_2_", c, true));
    };
    const auto marks = [&](int count) {
        for (int i = 1; i <= count; ++i) s.lit.insert(numbered("im_panel_miss_", i, true));
    };
    // Blanks leading zeros but keeps the last digit: 12 becomes -1, -1, 1, 2, and 0 shows a single
    // 0.
    const auto score = [&](int value) {
        s.digits = {value > 999 ? value / 1000 % 10 : -1, value > 99 ? value / 100 % 10 : -1,
                    value > 9 ? value / 10 % 10 : -1, value % 10};
    };
    if (name == "all") {
        for (std::string_view e : kElementNames) {
            const std::string n(e);
            // These names also start with im_panel_, so they must be skipped before the wider test
            // below.
            if (n.rfind("im_panel_number_", 0) == 0) continue;  // never shown themselves
            if (n.rfind("im_panel_", 0) == 0 || n.rfind("im_hero_", 0) == 0 ||
                n.rfind("im_item_", 0) == 0 || n.rfind("im_miss_", 0) == 0 ||
                n.rfind("im_gate_", 0) == 0) {
                s.lit.insert(n);
            }
        }
        s.digits = {8, 8, 8, 8};
    } else if (name == "time") {
        s.lit = {"im_panel_time_1", "im_panel_time_pm", "im_panel_time_colon"};
        s.digits = {1, 0, 4, 2};
    } else if (name == "game" || name == "fullscreen") {
        s.lit = {"im_panel_game_a", "im_hero_04", "im_gate_1_up", "btn_left_down"};
        lane_items({2, 8}, {3, 9});
        marks(2);
        score(12);
    } else if (name == "gameover") {
        s.lit = {"im_panel_game_b", "im_hero_06", "im_miss_6_7", "im_gate_2_down"};
        lane_items({3, 9}, {1});
        marks(5);
        score(31);
    } else if (name.startsWith("miss") && name.size() == 5) {
        // The hero struck in column c by the first danger cell of that column;
        // the cell's item is hidden while the figure shows.
        const int column = name.back().digitValue();
        // Index 0 is a filler so that the column indexes the tables directly. Column 3 gives
        // im_hero_04, im_miss_4_5, im_gate_2_down, three marks and a score of 23.
        static constexpr int kHero[6] = {0, 1, 3, 4, 7, 8};
        static constexpr const char* kFigure[6] = {
            "", "im_miss_1", "im_miss_2_3", "im_miss_4_5", "im_miss_6_7", "im_miss_8_9"};
        if (column < 1 || column > 5) return s;
        s.lit = {"im_panel_game_a", numbered("im_hero_", kHero[column], true), kFigure[column],
                 column % 2 ? "im_gate_2_down" : "im_gate_1_up"};
        static const std::vector<int> kLane1[6] = {{}, {4, 8}, {1, 6}, {2, 9}, {4}, {2, 6}};
        static const std::vector<int> kLane2[6] = {{}, {3, 7}, {5, 9}, {6}, {2, 9}, {4}};
        lane_items(kLane1[column], kLane2[column]);
        marks(column);
        score(7 * column + 2);
    }
    return s;
}

// PNG pictures bring their own alpha and ignore the transparent flag. The picture is drawn
// unscaled from the rectangle's top left, and the clip cuts off whatever reaches past the
// rectangle.
void draw_element(QPainter& p, const Element& e, bool transparent, QPoint offset) {
    if (e.image.isNull()) return;
    QImage image = e.image;
    if (!e.png) {
        image = image.convertToFormat(QImage::Format_ARGB32);
        if (transparent) {
            // A transparent element leaves out its bitmap's bottom-left colour.
            const QRgb key = image.pixel(0, image.height() - 1);
            // The match is exact, so a pixel one step off the key colour stays opaque.
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    if (line[x] == key) line[x] = 0;
                }
            }
        }
    }
    p.save();
    const QRect rect = e.rect.translated(offset);
    p.setClipRect(rect);
    p.drawImage(rect.topLeft(), image);
    p.restore();
}

}  // namespace

QStringList preview_states() {
    return {"all",   "time",  "game",  "miss1",    "miss2",
            "miss3", "miss4", "miss5", "gameover", "fullscreen"};
}

// Checks the name first, because state_for would quietly turn an unknown one into a blank face.
std::optional<QImage> render_preview(const QString& run_folder, const QString& state,
                                     QString* error) {
    if (!preview_states().contains(state)) {
        *error = QStringLiteral("unknown state '%1' (one of: %2)")
                     .arg(state, preview_states().join(", "));
        return std::nullopt;
    }
    return render_face(run_folder, state_for(state), state == "fullscreen", error);
}

std::optional<QImage> render_face(const QString& run_folder, const FaceSpec& s, bool fullscreen,
                                  QString* error) {
    const QDir root(run_folder);
    Ini ini;
    if (!ini.load(root.filePath("Config.ini"))) {
        *error = QStringLiteral("no Config.ini in %1").arg(run_folder);
        return std::nullopt;
    }
    const QString skin_dir = folder_of(root, ini.text("Common", "SkinDir", "Graphics\\Skin\\"));
    const QSize face(ini.number("Common", "GameWidth", 564),
                     ini.number("Common", "GameHeight", 372));

    std::map<std::string, Element> elements;
    // Sections count from 1, so kElementNames[0] is described by [Image1]; the list order must
    // match the file.
    for (size_t i = 0; i < kElementNames.size(); ++i) {
        const QString section = QStringLiteral("Image%1").arg(i + 1);
        Element e;
        e.rect = QRect(ini.number(section, "Left", 0), ini.number(section, "Top", 0),
                       ini.number(section, "Width", 0), ini.number(section, "Height", 0));
        const QString file = ini.text(section, "Filename", QString());
        // An element without a file keeps a null image, which draw_element skips; a named file
        // that fails to load ends the rendering.
        if (!file.isEmpty() && file != "nil") {
            const QString path = QDir(skin_dir).filePath(file);
            if (!e.image.load(path)) {
                *error = QStringLiteral("cannot load %1").arg(path);
                return std::nullopt;
            }
            e.png = QFileInfo(file).suffix().compare("png", Qt::CaseInsensitive) == 0;
        }
        elements[std::string(kElementNames[i])] = e;
    }

    // Digit positions take the number pictures.
    for (int i = 0; i < 4; ++i) {
        // The reference stays valid even if the next lookup inserts, as std::map does not move its
        // nodes. The position keeps its own rectangle and borrows the picture with its png flag.
        Element& pos = elements[numbered("im_panel_digit_pos_", i + 1, false)];
        if (s.digits[i] >= 0) {
            const Element& number = elements[numbered("im_panel_number_", s.digits[i], false)];
            pos.image = number.image;
            pos.png = number.png;
        }
    }
    // Backgrounds, digit positions and button tops show in any state; everything else, pressed
    // buttons included, must be named in lit.
    const auto visible = [&](const std::string& name) {
        if (name == "im_background" || name == "im_background_screen_top") return true;
        if (name.rfind("im_panel_digit_pos_", 0) == 0) return true;
        if (name.rfind("btn_", 0) == 0)
            return name.find("_top") != std::string::npos || s.lit.count(name) > 0;
        return s.lit.count(name) > 0;
    };

    QImage canvas;
    QPoint offset(0, 0);
    const QRgb key = colour_of(ini.text("VideoMode", "TranspColor", "$00ff00ff"), 0xffff00ff);
    if (fullscreen) {
        const QSize screen(1920, 1080);
        canvas = QImage(screen, QImage::Format_RGB32);
        canvas.fill(colour_of(ini.text("Fullscreen", "BgColor", "$00000000"), 0xff000000));
        // This painter ends with the block, before the element painter opens on the same canvas;
        // Qt allows one active painter per image.
        QPainter p(&canvas);
        const QString dir =
            folder_of(root, ini.text("Fullscreen", "BackdropDir", "Graphics\\Backdrops\\"));
        QImage backdrop(QDir(dir).filePath(ini.text("Fullscreen", "BackdropFile", "nil")));
        if (!backdrop.isNull()) {
            // Only the low byte counts, so 256 reads as off. An unstretched backdrop larger than
            // the screen gets negative coordinates and is cropped evenly around its centre.
            if (ini.number("Fullscreen", "BackdropStretch", 0) & 0xff) {
                p.drawImage(QRect(QPoint(0, 0), screen), backdrop);
            } else {
                p.drawImage(QPoint((screen.width() - backdrop.width()) / 2,
                                   (screen.height() - backdrop.height()) / 2),
                            backdrop);
            }
        }
        QImage logo(QDir(dir).filePath(ini.text("Fullscreen", "LogoFile", "nil")));
        if (!logo.isNull()) {
            const int position = ini.number("Fullscreen", "LogoPosition", 1);
            const int right = screen.width() - logo.width();
            const int bottom = screen.height() - logo.height();
            const QPoint at = position == 1   ? QPoint(right, 0)
                              : position == 2 ? QPoint(0, bottom)
                              : position == 3 ? QPoint(right, bottom)
                                              : QPoint(0, 0);
            p.drawImage(at, logo);
        }
        // "Center" does not parse as a number and so selects centring, as does 0. A 564 x 372 face
        // lands at 678, 354.
        const auto axis = [&](const char* key_name, int screen_size, int face_size) {
            bool ok = false;
            const int v = Ini::to_int(ini.text("Fullscreen", key_name, "Center"), &ok);
            return ok && v != 0 ? v : (screen_size - face_size) / 2;
        };
        offset = {axis("GameOffsetX", screen.width(), face.width()),
                  axis("GameOffsetY", screen.height(), face.height())};
    } else {
        canvas = QImage(face, QImage::Format_RGB32);
        canvas.fill(key);
    }

    {
        // Scoped so that the painter has finished before the pixels are accessed directly below.
        QPainter p(&canvas);
        for (const StackEntry& entry : kStackOrder) {
            const std::string name(skin::skin_element_name(entry.skin_number));
            if (visible(name)) draw_element(p, elements[name], entry.transparent, offset);
        }
    }
    if (!fullscreen) {
        // What the see-through window would let through: a plain grey desk.
        for (int y = 0; y < canvas.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
            for (int x = 0; x < canvas.width(); ++x) {
                // Both sides get a full alpha byte so that just the colour is compared. Replacing
                // waits until all elements are drawn, because they are what covers the
                // key-coloured canvas.
                if ((line[x] | 0xff000000) == (key | 0xff000000)) line[x] = qRgb(118, 122, 128);
            }
        }
    }
    return canvas;
}

}  // namespace tamarind::skingen
