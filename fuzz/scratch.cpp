/*
 * Puts inputs on disk for readers that take a path, and turns a failed condition into an abort. An
 * entry reuses the same file name from run to run, so each write truncates what the last input
 * left.
 */
#include "fuzz/scratch.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/common/temp_dir.h"

namespace tamarind::fuzz {

namespace {

const tamarind::testing::TempDir& scratch() {
    static const tamarind::testing::TempDir dir;
    return dir;
}

}  // namespace

void write_file(const std::filesystem::path& file, Input input) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(as_text(input).data(), static_cast<std::streamsize>(input.size()));
    // Flushing here shows a failed write before a reader opens the file. A failed open ends here
    // as well, since the stream is then already in a failed state.
    require(static_cast<bool>(out.flush()), "the scratch file is written");
}

std::filesystem::path write_scratch(std::string_view name, Input input) {
    const std::filesystem::path file = scratch().path() / name;
    write_file(file, input);
    return file;
}

std::filesystem::path fresh_scratch_folder() {
    static unsigned long long count = 0;
    return scratch().make_folder(std::to_string(++count));
}

void require(bool ok, std::string_view what) {
    if (ok) return;
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace tamarind::fuzz
