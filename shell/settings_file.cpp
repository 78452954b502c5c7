#include "shell/settings_file.h"

#include <cerrno>
#include <random>
#include <system_error>
#include <vector>

#include "files/regular_file.h"
#include "shell/settings_text.h"

namespace tamarind::shell {

namespace {

StoreProblem problem(const std::string& shown, const std::string& what) {
    return shown + ": " + what;
}

// A file in another encoding: UTF-16 (another tool's output) starts with
// its byte-order mark or holds NULs beside its ASCII letters, and no
// settings text of ours holds a NUL. QSettings reads such a file as a
// format error with no values, as this store does; but an edit would put
// UTF-8 lines into UTF-16 text, so it is left as it is.
bool foreign_encoding(std::string_view text) {
    return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") ||
           text.find('\0') != std::string_view::npos;
}

constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::string_view kTempAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kTempSuffixLength = 6;

}  // namespace

SettingsFileContents read_settings_file(const std::filesystem::path& path,
                                        const std::string& shown) {
    SettingsFileContents file;
    const files::ReadOutcome outcome =
        files::read_regular_file(path, kMaxSettingsFileSize, file.text);
    switch (outcome.status) {
        case files::ReadStatus::Failed:
            if (outcome.error != ENOENT) {
                file.problem = problem(shown, std::generic_category().message(outcome.error));
            }
            break;
        case files::ReadStatus::NotRegular:
            file.problem = problem(shown, "not a regular file");
            break;
        case files::ReadStatus::TooLarge:
            file.exists = true;
            file.problem = problem(shown, outcome.reason(kMaxSettingsFileSize) +
                                              ", more than this program reads; left as it is");
            break;
        case files::ReadStatus::Read:
            file.exists = true;
            file.mode = outcome.mode;
            if (foreign_encoding(file.text)) {
                file.text.clear();
                file.problem = problem(shown, "not UTF-8 text (UTF-16 or binary); left as it is");
            }
            break;
    }
    return file;
}

NextSettingsText next_settings_text(const SettingsFileContents& now, const std::string& shown,
                                    const SettingsLocation::Decide& decide) {
    if (now.problem) return {std::nullopt, now.problem};
    const std::vector<SettingText> changes =
        decide([&now](std::string_view value_name) { return stored_text(now.text, value_name); });
    if (changes.empty()) return {};
    std::string next = with_texts(now.text, changes);
    if (next == now.text && now.exists) return {};
    // The next read would refuse a larger file and see every value as its
    // default; the write after that would drop them all.
    if (next.size() > kMaxSettingsFileSize) {
        return {std::nullopt, problem(shown, "the change would make it larger than " +
                                                 std::to_string(kMaxSettingsFileSize) +
                                                 " bytes, more than this program reads; left as "
                                                 "it is")};
    }
    return {std::move(next), std::nullopt};
}

std::string temporary_suffix() {
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kTempAlphabet.size() - 1);
    std::string suffix(kTempMarker);
    for (std::size_t i = 0; i < kTempSuffixLength; ++i) suffix += kTempAlphabet[pick(random)];
    return suffix;
}

bool is_temporary_name(std::string_view file_name, std::string_view settings_name) {
    const std::size_t prefix = settings_name.size() + kTempMarker.size();
    if (file_name.size() != prefix + kTempSuffixLength || !file_name.starts_with(settings_name) ||
        file_name.substr(settings_name.size(), kTempMarker.size()) != kTempMarker) {
        return false;
    }
    return file_name.substr(prefix).find_first_not_of(kTempAlphabet) == std::string_view::npos;
}

}  // namespace tamarind::shell
