#include "shell/documents.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <string>
#include <system_error>

#include "shell/message_box.h"

namespace tamarind::shell {

namespace fs = std::filesystem;

namespace {

fs::path absolute_or_same(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal();
}

}  // namespace

Documents::Documents(const fs::path& folder, ErrorMessageBox& messages)
    : m_folder(absolute_or_same(folder)), m_messages(messages) {}

void Documents::open(std::string_view name) const {
    open_file(m_folder / fs::path(std::string(name)));
}

void Documents::open_file(const fs::path& file) const {
    const fs::path absolute = absolute_or_same(file);
    const QString path = QString::fromStdString(absolute.string());
    // The desktop's answer says only whether some program took the file;
    // what that program makes of it is its own affair.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return;
    m_messages.show_error("No program on this desktop opens '" + absolute.filename().string() +
                          "'.\nYou can open it by hand; it is in the folder\n" +
                          absolute.parent_path().string());
}

}  // namespace tamarind::shell
