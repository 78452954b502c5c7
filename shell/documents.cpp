#include "shell/documents.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <string>
#include <system_error>

#include "files/path_text.h"
#include "shell/message_box.h"

namespace tamarind::shell {

namespace fs = std::filesystem;

namespace {

// The file as the desktop's URL for it: on Windows from its UTF-16 name; on
// Linux from its bytes, percent-encoded, so that a name that is no UTF-8
// reaches the program that opens it as it is on the disk.
QUrl file_url(const fs::path& file) {
#ifdef _WIN32
    return QUrl::fromLocalFile(QString::fromStdWString(file.native()));
#else
    const QByteArray bytes(file.native().data(), static_cast<qsizetype>(file.native().size()));
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"));
#endif
}

fs::path absolute_or_same(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal();
}

}  // namespace

Documents::Documents(const fs::path& folder, ErrorMessageBox& messages)
    : m_folder(absolute_or_same(folder)), m_messages(messages) {}

void Documents::open(std::string_view name) const {
    open_file(m_folder / files::path_from_text(name));
}

void Documents::open_file(const fs::path& file) const {
    const fs::path absolute = absolute_or_same(file);
    // The desktop's answer says only whether some program took the file;
    // what that program makes of it is its own affair.
    if (QDesktopServices::openUrl(file_url(absolute))) return;
    m_messages.show_error("No program on this desktop opens '" +
                          files::shown_path(absolute.filename()) +
                          "'.\nYou can open it by hand; it is in the folder\n" +
                          files::shown_path(absolute.parent_path()));
}

}  // namespace tamarind::shell
