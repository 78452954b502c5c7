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

int clamp_side(std::int32_t value) {
    return std::clamp<std::int32_t>(value, 0, kMaxClientSide);
}

}  // namespace

std::optional<std::string> Gfx_Init_Manual(ManualPages& manual,
                                           const std::filesystem::path& config_file) {
    const Manual config = SkinConfig::read(IniFile::load(config_file)).manual;

    manual.client.setHeight(clamp_side(config.ManualHeight));
    manual.client.setWidth(clamp_side(config.ManualWidth));

    PixelBudget budget;  // the pages are all new: nothing held before them
    for (int n = 1; n <= Manual::kPageCount; ++n) {
        Element& page = manual.pages.at(static_cast<std::size_t>(n - 1));
        if (auto file = resolve_existing_file(config_file.parent_path(), config.ManualDir,
                                              Manual::page_file(n))) {
            auto picture = load_picture(*file, page.transparent, budget);
            if (!picture) return picture.error().message;
            page.picture = *picture;
        } else {
            page.picture = placeholder_picture(page.transparent);
        }
        page.rect = QRect(QPoint(0, 0), manual.client);
    }
    return std::nullopt;
}

}  // namespace tamarind::skin
