#pragma once

// The files shipped beside the program that the menu and the dialogs' links
// open with the desktop's open action: Readme.txt, Whatsnew.txt and the
// Config.ini the skin is read from. Names without a folder are in the
// folder Config.ini is read from, wherever the program was started.

#include <filesystem>
#include <string_view>

namespace tamarind::shell {

class ErrorMessageBox;

class Documents {
public:
    // `folder`: the folder Config.ini is read from. `messages` must outlive
    // this object.
    Documents(const std::filesystem::path& folder, ErrorMessageBox& messages);

    // Opens `name` from the folder, or `file` as it is. When the desktop has
    // no program to open it, a message names the file and its folder, so
    // that the user can open it by hand.
    void open(std::string_view name) const;
    void open_file(const std::filesystem::path& file) const;

    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    ErrorMessageBox& m_messages;
};

}  // namespace tamarind::shell
