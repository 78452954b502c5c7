#pragma once

// What the entries share: a scratch folder of the process for inputs that
// the readers take as files, and the check that aborts on a broken promise.

#include <filesystem>
#include <string_view>

#include "fuzz/entries.h"

namespace tamarind::fuzz {

// Writes the input byte for byte to `file`, making its folders.
void write_file(const std::filesystem::path& file, Input input);

// Writes the input to `name` in the process's scratch folder (made on first
// use under the temporary folder, removed at exit) and returns its path.
std::filesystem::path write_scratch(std::string_view name, Input input);

// A fresh, empty folder in the scratch folder for each call.
std::filesystem::path fresh_scratch_folder();

// Prints `what` and aborts unless `ok`; libFuzzer keeps the input.
void require(bool ok, std::string_view what);

inline std::string_view as_text(Input input) {
    return {reinterpret_cast<const char*>(input.data()), input.size()};
}

}  // namespace tamarind::fuzz
