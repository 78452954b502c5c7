#pragma once

// Loading the manual viewer's eight pages and its client size from the
// Manual section of Config.ini.

#include <QSize>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "skin/face.h"
#include "skin/skin_config.h"

namespace tamarind::skin {

// The viewer's page elements as data: pages[n - 1] is page n. Each element
// covers the client area; its picture is drawn at its natural size from the
// top-left corner.
struct ManualPages {
    QSize client{415, 270};
    std::array<Element, Manual::kPageCount> pages;
    // The file each page was decoded from; empty for a placeholder or a page
    // the pass did not reach.
    std::array<std::filesystem::path, Manual::kPageCount> files;

    const Element& page(int n) const { return pages.at(static_cast<std::size_t>(n - 1)); }
};

// Whether the pass keeps what it decoded. A viewer that is not on view yet
// needs to know only that every page decodes; it decodes them again when
// it first shows (restore_manual_pictures).
enum class ManualPixels { Keep, Drop };

// Reads `config_file` without testing for it (a missing file gives every
// default), sizes the client area and loads 1.bmp .. 8.bmp from ManualDir;
// a missing page gets the placeholder. A relative ManualDir is a folder
// beside `config_file`. A page that exists but cannot be
// decoded stops the pass there: the message is returned, the pages before
// it are loaded and the rest keep what they had.
std::optional<std::string> Gfx_Init_Manual(ManualPages& manual,
                                           const std::filesystem::path& config_file,
                                           ManualPixels pixels = ManualPixels::Keep);
// The same with the Manual section the caller read from `config_file`.
std::optional<std::string> Gfx_Init_Manual(ManualPages& manual, const Manual& config,
                                           const std::filesystem::path& config_file,
                                           ManualPixels pixels = ManualPixels::Keep);

// Decodes again the pages a pass with ManualPixels::Drop checked. A file
// that no longer decodes leaves its page without a picture.
void restore_manual_pictures(ManualPages& manual);

}  // namespace tamarind::skin
