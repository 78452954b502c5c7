#include "skin/gfx_init.h"

#include <algorithm>
#include <cstdint>

#include "skin/ini_file.h"
#include "skin/picture.h"
#include "skin/picture_batch.h"
#include "skin/skin_config.h"
#include "skin/skin_paths.h"

namespace tamarind::skin {

namespace {

using Status = LayoutOutcome::Status;

// Above any real screen, and far below what a window system or a backing
// store could take: a face of two billion pixels a side must not reach
// the window.
constexpr int kMaxClientSide = 16384;

// Element coordinates and sizes are kept within this, so that no rectangle
// arithmetic (here, in Qt or in the window) can overflow, whatever numbers
// Config.ini holds; nothing that far out is ever on a screen.
constexpr std::int64_t kMaxCoordinate = 1 << 24;

int clamp_coordinate(std::int64_t value) {
    return static_cast<int>(std::clamp(value, -kMaxCoordinate, kMaxCoordinate));
}

int clamp_size(std::int32_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, kMaxCoordinate));
}

QSize client_size(int width, int height) {
    return {std::clamp(width, 0, kMaxClientSide), std::clamp(height, 0, kMaxClientSide)};
}

void set_client(Face& face, int width, int height) {
    face.client = client_size(width, height);
    face.backdrop.rect = QRect(QPoint(0, 0), face.client);
}

// Every picture file the pass below loads besides the backdrop, in its
// order, for the batch to decode ahead of it. The backdrop the pass decodes
// itself, to the size it is shown at, while the batch does the rest.
std::vector<PictureJob> pictures_of_pass(const SkinConfig& config, const Face& face,
                                         const LayoutRequest& request,
                                         const std::filesystem::path& base) {
    std::vector<PictureJob> jobs;
    const Fullscreen& fs = config.fullscreen;
    if (request.fullscreen && fs.LogoFile.names_picture()) {
        if (auto file = resolve_existing_file(base, fs.BackdropDir, fs.LogoFile.text)) {
            jobs.push_back({*file, face.logo.transparent});
        }
    }
    for (int n = 1; n <= kSkinElementCount; ++n) {
        const Image& section = config.image(n);
        if (!section.Filename.names_picture()) continue;
        if (auto file = resolve_existing_file(base, config.common.SkinDir, section.Filename.text)) {
            jobs.push_back({*file, face.image(n).transparent});
        }
    }
    return jobs;
}

QColor to_qcolor(Colour colour) {
    return QColor(colour.red(), colour.green(), colour.blue());
}

// A given offset, or the centring one: the difference halved, truncated
// toward zero as integer division does.
int offset_for(std::optional<std::int32_t> given, int screen_side, int face_side) {
    if (given) return *given;
    return (screen_side - face_side) / 2;
}

// In windowed mode the face is the window. It is never larger than the
// screen (two billion pixels a side would be a window of gigabytes), and a
// face without a size would be no window at all: it keeps the form's size,
// so that the window can still be seen and its menu reached, and the pass
// says what is wrong once it has placed everything.
std::optional<std::string> size_window(Face& face, const Common& common, QSize screen) {
    std::optional<std::string> error;
    if (common.GameWidth < 1 || common.GameHeight < 1) {
        error = "Config.ini gives the device face a size of " + std::to_string(common.GameWidth) +
                " x " + std::to_string(common.GameHeight) +
                " pixels (GameWidth x GameHeight): it needs at least 1 x 1.";
        const Common form;
        set_client(face, common.GameWidth < 1 ? form.GameWidth : face.client.width(),
                   common.GameHeight < 1 ? form.GameHeight : face.client.height());
    }
    if (!screen.isEmpty()) {
        set_client(face, std::min(face.client.width(), screen.width()),
                   std::min(face.client.height(), screen.height()));
    }
    return error;
}

LayoutOutcome failed(LayoutOutcome outcome, std::string message) {
    outcome.status = Status::Failed;
    outcome.message = std::move(message);
    return outcome;
}

// The pixels the face holds in pictures as the pass starts: what the pass
// keeps from an earlier one counts against its budget too.
PixelBudget budget_for(const Face& face, qint64 limit) {
    PixelBudget budget(limit);
    for (const Element& e : face.images) budget.take(pixels_of(e.picture));
    budget.take(pixels_of(face.backdrop.picture));
    budget.take(pixels_of(face.logo.picture));
    return budget;
}

// Replaces the element's picture with what `load` gives for it; the old
// one's pixels go back to the budget, as it is freed when the new one
// takes its place.
template <typename Load>
std::optional<std::string> give_picture(Element& e, PixelBudget& budget, Load load) {
    budget.give_back(pixels_of(e.picture));
    auto picture = load();
    if (!picture) return picture.error().message;
    e.picture = *picture;
    return std::nullopt;
}

void lay_out_menu_buttons(Face& face, bool fullscreen) {
    face.menu_background.visible = fullscreen;
    face.menu_top.visible = fullscreen;
    face.menu_background.rect = QRect(0, 0, 36, 32);
    face.menu_top.rect.moveTo(0, 0);
}

}  // namespace

LayoutOutcome Gfx_Init_Game(Face& face, const LayoutRequest& request) {
    return Gfx_Init_Game(face, request, read_skin_config(request.config_file));
}

LayoutOutcome Gfx_Init_Game(Face& face, const LayoutRequest& request,
                            const Result<SkinConfig>& read) {
    LayoutOutcome outcome;

    // Without it the face stays exactly as it was, menu buttons included: a
    // switch whose skin has gone leaves the window in the mode it is in.
    if (!read) {
        outcome.status = Status::ConfigMissing;
        outcome.message = read.error().message;
        return outcome;
    }

    const SkinConfig& config = *read;
    const std::string& skin_dir = config.common.SkinDir;
    // Folders named without a root are the skin's own, beside Config.ini.
    const std::filesystem::path base = request.config_file.parent_path();
    PixelBudget budget = budget_for(face, request.picture_budget);
    PictureBatch pictures(pictures_of_pass(config, face, request, base));

    set_client(face, face.client.width(), config.common.GameHeight);
    set_client(face, config.common.GameWidth, face.client.height());

    int offset_x = 0;
    int offset_y = 0;
    std::optional<std::string> size_error;
    if (request.fullscreen) {
        const Fullscreen& fs = config.fullscreen;

        if (fs.BackdropFile.names_picture()) {
            if (auto file = resolve_existing_file(base, fs.BackdropDir, fs.BackdropFile.text)) {
                // It covers the client area, which is the screen.
                const ShownArea shown{client_size(request.screen.width(), request.screen.height()),
                                      fs.BackdropStretch};
                if (auto error = give_picture(face.backdrop, budget, [&] {
                        return load_picture(*file, face.backdrop.transparent, budget, shown);
                    })) {
                    return failed(std::move(outcome), *error);
                }
                if (!request.keep_backdrop) {
                    // Its pixels stay counted: the rest of the pass decides as
                    // if it held them.
                    face.backdrop.picture.reset();
                    outcome.backdrop_to_decode =
                        BackdropToDecode{*file, face.backdrop.transparent, shown};
                }
                face.backdrop_stretch = fs.BackdropStretch;
                face.backdrop.visible = true;
            }
        }

        const auto background = fs.BgColor.colour();
        if (!background) return failed(std::move(outcome), background.error().message);
        face.background = to_qcolor(*background);
        face.see_through = false;

        offset_x = offset_for(fs.GameOffsetX, request.screen.width(), face.client.width());
        offset_y = offset_for(fs.GameOffsetY, request.screen.height(), face.client.height());

        set_client(face, request.screen.width(), face.client.height());
        set_client(face, face.client.width(), request.screen.height());

        if (fs.LogoFile.names_picture()) {
            if (auto file = resolve_existing_file(base, fs.BackdropDir, fs.LogoFile.text)) {
                if (auto error = give_picture(face.logo, budget, [&] {
                        return pictures.take({*file, face.logo.transparent}, budget);
                    })) {
                    return failed(std::move(outcome), *error);
                }
                face.logo.rect.setSize(face.logo.picture->image.size());
                face.logo.visible = true;
                const int right = face.client.width() - face.logo.rect.width();
                const int bottom = face.client.height() - face.logo.rect.height();
                switch (fs.LogoPosition) {
                    case 0:
                        face.logo.rect.moveTo(0, 0);
                        break;
                    case 1:
                        face.logo.rect.moveTo(right, 0);
                        break;
                    case 2:
                        face.logo.rect.moveTo(0, bottom);
                        break;
                    case 3:
                        face.logo.rect.moveTo(right, bottom);
                        break;
                    default:
                        break;
                }
            }
        }
    } else {
        const auto background = config.video_mode.TranspColor.colour();
        if (!background) return failed(std::move(outcome), background.error().message);
        face.background = to_qcolor(*background);
        face.see_through_colour = to_qcolor(*background);
        face.see_through = true;
        face.backdrop.visible = false;
        face.logo.visible = false;
        size_error = size_window(face, config.common, request.screen);
    }

    for (int n = 1; n <= kSkinElementCount; ++n) {
        const Image& section = config.image(n);
        Element& element = face.image(n);
        if (section.Filename.names_picture()) {
            if (auto file = resolve_existing_file(base, skin_dir, section.Filename.text)) {
                if (auto error = give_picture(element, budget, [&] {
                        return pictures.take({*file, element.transparent}, budget);
                    })) {
                    return failed(std::move(outcome), *error);
                }
            } else {
                budget.give_back(pixels_of(element.picture));
                element.picture = placeholder_picture(element.transparent);
                // The folder value ends in its separator, which is not shown.
                outcome.missing_pictures.push_back(
                    {n, section.Filename.text,
                     path_in(base, skin_dir).lexically_normal().parent_path()});
            }
            outcome.pictures_given.push_back(n);
        }
        // A negative size is an empty element, not a mirrored one.
        element.rect = QRect(clamp_coordinate(std::int64_t{section.Left} + offset_x),
                             clamp_coordinate(std::int64_t{section.Top} + offset_y),
                             clamp_size(section.Width), clamp_size(section.Height));
    }

    lay_out_menu_buttons(face, request.fullscreen);
    if (size_error) return failed(std::move(outcome), *size_error);
    return outcome;
}

void decode_backdrop(Face& face, const BackdropToDecode& backdrop) {
    PixelBudget budget = budget_for(face, kSkinPixelBudget);
    auto picture = load_picture(backdrop.file, backdrop.transparent, budget, backdrop.shown);
    if (picture) {
        face.backdrop.picture = *picture;
    } else {
        face.backdrop.picture.reset();
    }
}

}  // namespace tamarind::skin
