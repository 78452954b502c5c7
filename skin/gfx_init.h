#pragma once

// Loading the skin into the main window's elements and laying them out for
// windowed or fullscreen display. A pass may run any number of times (the
// display-mode switch runs it again); what it does not touch stays.

#include <QSize>

#include <filesystem>
#include <string>
#include <vector>

#include "skin/face.h"

namespace tamarind::skin {

struct LayoutRequest {
    // Config.ini; the skin's relative folders resolve against its folder.
    std::filesystem::path config_file;
    QSize screen;             // the primary screen, in pixels
    bool fullscreen = false;  // Vid_Fullscreen
};

struct LayoutOutcome {
    enum class Status {
        Done,
        ConfigMissing,  // message is the missing-file text; the caller ends the program
        Failed,         // a colour or a picture: the pass stopped there; message says why
    };
    Status status = Status::Done;
    std::string message;
    // The skin numbers of the elements this pass gave a picture of their
    // own (loaded or placeholder), in pass order.
    std::vector<int> pictures_given;
};

LayoutOutcome Gfx_Init_Game(Face& face, const LayoutRequest& request);

}  // namespace tamarind::skin
