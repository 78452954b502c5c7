// Replays every input kept in fuzz/regressions/<target>/ and
// fuzz/seeds/<target>/ through its target's entry, so that a fault a fuzzer
// once found stays mended in the normal build, without clang.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/entries.h"

namespace tamarind::fuzz {
namespace {

std::vector<std::filesystem::path> kept_inputs(std::string_view target) {
    std::vector<std::filesystem::path> files;
    for (const char* kind : {"regressions", "seeds"}) {
        const std::filesystem::path dir = std::filesystem::path(TAMARIND_FUZZ_DIR) / kind / target;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class KeptInputs : public ::testing::TestWithParam<Target> {};

TEST_P(KeptInputs, RunThroughTheirEntry) {
    for (const std::filesystem::path& file : kept_inputs(GetParam().name)) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(in.bad());
        // Where the input still breaks the reader, the test dies here with
        // the file's name on standard error.
        std::fprintf(stderr, "%s\n", file.c_str());
        GetParam().run(bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, KeptInputs, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tamarind::fuzz
