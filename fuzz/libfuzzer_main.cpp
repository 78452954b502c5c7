// The libFuzzer program of one target; the build names its entry in
// TAMARIND_FUZZ_ENTRY.

#include <cstddef>
#include <cstdint>

#include "fuzz/entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tamarind::fuzz::TAMARIND_FUZZ_ENTRY({data, size});
    return 0;
}
