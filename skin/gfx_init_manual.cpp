#include "skin/gfx_init_manual.h"

#include <algorithm>

#include "skin/ini_file.h"
#include "skin/picture.h"
#include "skin/skin_paths.h"

namespace tamarind::skin {

namespace {

// As for the main window: no number in Config.ini may ask the window
// system for an absurd surface.
constexpr int kMaxClientSide = 16384;

// A negative side becomes 0, and 20000 becomes 16384.
int clamp_side(std::int32_t value) {
    return std::clamp<std::int32_t>(value, 0, kMaxClientSide);
}

}  // namespace

std::optional<std::string> Gfx_Init_Manual(ManualPages& manual,
                                           const std::filesystem::path& config_file,
                                           ManualPixels pixels) {
    const Result<SkinConfig> read = read_skin_config(config_file);
    return Gfx_Init_Manual(manual, read ? read->manual : Manual{}, config_file, pixels);
}

std::optional<std::string> Gfx_Init_Manual(ManualPages& manual, const Manual& config,
                                           const std::filesystem::path& config_file,
                                           ManualPixels pixels) {
    manual.client.setHeight(clamp_side(config.ManualHeight));
    manual.client.setWidth(clamp_side(config.ManualWidth));

    PixelBudget budget;  // the pages are all new: nothing held before them
    for (int n = 1; n <= Manual::kPageCount; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        Element& page = manual.pages.at(i);
        manual.files.at(i).clear();
        if (auto file = resolve_existing_file(config_file.parent_path(), config.ManualDir,
                                              Manual::page_file(n))) {
            auto picture = load_picture(*file, page.transparent, budget);
            if (!picture) return picture.error().message;
            manual.files.at(i) = *file;
            if (pixels == ManualPixels::Keep) {
                page.picture = *picture;
            } else {
                page.picture.reset();
            }
        } else {
            page.picture = placeholder_picture(page.transparent);
        }
        page.rect = QRect(QPoint(0, 0), manual.client);
    }
    return std::nullopt;
}

void restore_manual_pictures(ManualPages& manual) {
    PixelBudget budget;  // as the pass had it
    for (std::size_t i = 0; i < manual.pages.size(); ++i) {
        Element& page = manual.pages.at(i);
        // A page that has a picture, placeholder included, is left alone, so a repeated call
        // decodes only what is still absent.
        if (page.picture || manual.files.at(i).empty()) continue;
        if (auto picture = load_picture(manual.files.at(i), page.transparent, budget)) {
            page.picture = *picture;
        }
    }
}

}  // namespace tamarind::skin
