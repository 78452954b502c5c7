#pragma once

// A Wayland compositor for the tests: Debian's weston with its headless
// back end, on a runtime folder of its own.

#include <QImage>
#include <QString>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/temp_dir.h"
#include "tests/e2e/x_session.h"

namespace tamarind::e2e {

inline std::string text_of_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A headless weston of its own on a private runtime folder, with the
// pixman renderer so that its screenshooter has pixels to read (--debug
// lets a client take screenshots); stopped when the object goes.
class Weston {
public:
    Weston() : m_socket("tamarind-" + std::to_string(getpid())) {
        std::filesystem::permissions(m_runtime.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        SpawnOptions options;
        options.env = environment({"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"},
                                  {"XDG_RUNTIME_DIR=" + m_runtime.path().string()});
        options.out_file = m_runtime.path() / "weston.log";
        m_process = std::make_unique<Process>(
            std::vector<std::string>{"weston", "--backend=headless-backend.so", "--use-pixman",
                                     "--debug", "--idle-time=0", "--width=1280", "--height=1024",
                                     "--socket=" + m_socket},
            options);
        const auto deadline = Clock::now() + 10s;
        while (!std::filesystem::exists(m_runtime.path() / m_socket) && Clock::now() < deadline &&
               m_process->running()) {
            std::this_thread::sleep_for(20ms);
        }
        if (!std::filesystem::exists(m_runtime.path() / m_socket)) {
            throw std::runtime_error("weston did not start: " +
                                     text_of_file(m_runtime.path() / "weston.log"));
        }
    }

    // What a client needs to reach this compositor.
    std::vector<std::string> client_environment() const {
        return {"XDG_RUNTIME_DIR=" + m_runtime.path().string(), "WAYLAND_DISPLAY=" + m_socket};
    }

    // The compositor's whole output, through weston-screenshooter.
    QImage screenshot() const {
        const std::filesystem::path folder =
            m_runtime.make_folder("shot-" + std::to_string(++m_shots));
        SpawnOptions options;
        options.env =
            environment({"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}, client_environment());
        options.working_dir = folder;
        if (run({"weston-screenshooter"}, options).status != 0) return {};
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            return QImage(QString::fromStdString(entry.path().string()))
                .convertToFormat(QImage::Format_RGB32);
        }
        return {};
    }

private:
    testing::TempDir m_runtime;
    std::string m_socket;
    std::unique_ptr<Process> m_process;
    mutable int m_shots = 0;
};

}  // namespace tamarind::e2e
