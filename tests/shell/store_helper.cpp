// A second instance of the settings store for the tests, run as its own
// process with XDG_CONFIG_HOME pointing at the test's folder.
//
//   store_helper serve   answers one line per command read from stdin:
//                        "w NAME VALUE" -> "ok" or the error text,
//                        "r NAME DEF" and "h NAME VALUE" -> the integer
//   store_helper loop    writes Key1..Key5, HiScore1, HiScore2 in turn with
//                        rising values until killed, announcing each write
//                        ("w I VALUE") and each that returned ("d I VALUE")
//   store_helper hold    takes the lock a writer holds, says "held" and
//                        stops itself (SIGSTOP) while holding it

#include <array>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/message_box.h"
#include "shell/settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using tamarind::shell::SettingsStore;

namespace {

class RecordingBox final : public tamarind::shell::ErrorMessageBox {
public:
    void show_error(const std::string& text) override { errors.push_back(text); }
    std::vector<std::string> errors;
};

constexpr std::array<const char*, 7> kLoopNames{"Key1", "Key2",     "Key3",    "Key4",
                                                "Key5", "HiScore1", "HiScore2"};

void say(const std::string& line) {
    const std::string text = line + "\n";
    // Unbuffered, so that what the parent reads is exactly what was done
    // when the kill came.
    if (::write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        _exit(3);
}

int serve(SettingsStore& store, RecordingBox& box) {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string op, name;
        int value = 0;
        in >> op >> name >> value;
        if (op == "w") {
            box.errors.clear();
            store.write_integer(name, value);
            say(box.errors.empty() ? "ok" : box.errors.front());
        } else if (op == "r") {
            say(std::to_string(store.read_integer(name, value)));
        } else if (op == "h") {
            say(std::to_string(store.write_high_score(name, value)));
        } else {
            say("unknown command");
        }
    }
    return 0;
}

int loop(SettingsStore& store, RecordingBox& box) {
    for (int value = 1;; ++value) {
        const std::size_t index = static_cast<std::size_t>(value) % kLoopNames.size();
        const std::string pair = std::to_string(index) + " " + std::to_string(value);
        say("w " + pair);
        store.write_integer(kLoopNames[index], value);
        if (!box.errors.empty()) {
            say("e " + box.errors.front());
            return 1;
        }
        say("d " + pair);
    }
}

int hold(const SettingsStore& store) {
    const int guard = ::open((store.location() + ".guard").c_str(), O_RDWR | O_CREAT, 0644);
    if (guard < 0 || ::flock(guard, LOCK_EX) != 0) return 1;
    say("held");
    ::raise(SIGSTOP);
    ::pause();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    RecordingBox box;
    SettingsStore store(box);
    if (mode == "serve") return serve(store, box);
    if (mode == "loop") return loop(store, box);
    if (mode == "hold") return hold(store);
    std::fprintf(stderr, "usage: store_helper serve|loop|hold\n");
    return 2;
}
