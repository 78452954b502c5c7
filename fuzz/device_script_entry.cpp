#include <algorithm>
#include <charconv>
#include <sstream>

#include "fuzz/entries.h"
#include "fuzz/scratch.h"
#include "tools/device/script_runner.h"

namespace tamarind::fuzz {

namespace {

// The virtual time the script's waits add up to, roughly. A run takes time
// in proportion to it (every expiry runs), which is no fault; scripts that
// wait longer than a day in all are left out, so that the fuzzer spends its
// time on many short runs.
constexpr std::int64_t kMaxWaitedMs = 24 * 60 * 60 * 1000;

std::int64_t waited_ms(std::string_view text) {
    std::int64_t total = 0;
    for (std::size_t at = text.find("wait"); at != std::string_view::npos;
         at = text.find("wait", at + 4)) {
        std::size_t digits = at + 4;
        while (digits < text.size() && (text[digits] == ' ' || text[digits] == '\t')) ++digits;
        std::int64_t ms = 0;
        std::from_chars(text.data() + digits, text.data() + text.size(), ms);
        if (ms > 0) total += std::min(ms, driver::kMaxWaitMs);
    }
    return total;
}

}  // namespace

void device_script(Input input) {
    if (waited_ms(as_text(input)) > kMaxWaitedMs) return;
    std::istringstream in{std::string(as_text(input))};
    std::ostringstream out;
    std::ostringstream err;
    driver::ScriptRunner runner;
    const int status = runner.run(in, out, err);
    require(status == driver::kExitOk || status == driver::kExitScriptError ||
                status == driver::kExitStateDiffers,
            "a script in memory ends, stops at a faulty line or at a state it did not expect");
    require((status == driver::kExitOk) == err.str().empty(),
            "a stopped script says why, a finished one says nothing");
    if (status != driver::kExitOk) {
        require(err.str().starts_with("line "), "the error names its line");
    }
}

}  // namespace tamarind::fuzz
