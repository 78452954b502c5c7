#pragma once

// Loading the skin into the main window's elements and laying them out for
// windowed or fullscreen display. A pass may run any number of times (the
// display-mode switch runs it again); what it does not touch stays.

#include <QSize>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "skin/face.h"
#include "skin/picture.h"
#include "skin/result.h"
#include "skin/skin_config.h"

namespace tamarind::skin {

struct LayoutRequest {
    // Config.ini; the skin's relative folders resolve against its folder.
    std::filesystem::path config_file;
    QSize screen;                              // the primary screen, in pixels; bounds the window
    bool fullscreen = false;                   // Vid_Fullscreen
    qint64 picture_budget = kSkinPixelBudget;  // pixels, for all pictures the face holds
    // False while the window is not going to show for a while: the
    // backdrop, the one large picture, is then decoded to check it (and
    // counted in the budget) but not kept; see LayoutOutcome::backdrop_to_decode.
    bool keep_backdrop = true;
};

// A backdrop the pass checked and did not keep: decode it with
// decode_backdrop when the window shows.
struct BackdropToDecode {
    std::filesystem::path file;
    bool transparent = false;
    ShownArea shown;
};

// An element the pass gave the placeholder: the picture Config.ini names
// for it, as written, and the folder it was not found in.
struct MissingPicture {
    int skin_number = 0;
    std::string name;
    std::filesystem::path folder;
};

struct LayoutOutcome {
    enum class Status {
        Done,
        // Config.ini missing or unreadable (see read_skin_config), which the
        // message says; the face is untouched. At the start the caller ends
        // the program.
        ConfigMissing,
        // A colour or a picture: the pass stopped there. Or a windowed face
        // without a size: the pass went to its end with the form's size in
        // its place. The message says why.
        Failed,
    };
    Status status = Status::Done;
    std::string message;
    // The skin numbers of the elements this pass gave a picture of their
    // own (loaded or placeholder), in pass order.
    std::vector<int> pictures_given;
    std::vector<MissingPicture> missing_pictures;  // in pass order
    std::optional<BackdropToDecode> backdrop_to_decode;
};

// The pass over `config`, read from request.config_file by the caller; a
// config that could not be read gives ConfigMissing with its message.
LayoutOutcome Gfx_Init_Game(Face& face, const LayoutRequest& request,
                            const Result<SkinConfig>& config);
// The same, reading request.config_file first.
LayoutOutcome Gfx_Init_Game(Face& face, const LayoutRequest& request);

// Gives the face the backdrop its pass checked. A file that no longer
// decodes leaves the face without a backdrop picture.
void decode_backdrop(Face& face, const BackdropToDecode& backdrop);

}  // namespace tamarind::skin
