// Reads look at the file afresh every time (another instance may have
// written it); these figures show what that costs, what a write with its
// flush to disk costs, and what the start-up's write-back of the key
// bindings costs. The location is a temporary folder under
// TMPDIR (default /tmp), so the filesystem there decides the write figure.

#include <benchmark/benchmark.h>

#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "input/key_bindings.h"
#include "shell/message_box.h"
#include "shell/settings_store.h"
#include "shell/store_integer_settings.h"

namespace {

using tamarind::shell::SettingsStore;

class PrintingBox final : public tamarind::shell::ErrorMessageBox {
public:
    void show_error(const std::string& text) override {
        std::fprintf(stderr, "error: %s\n", text.c_str());
    }
};

struct Location {
    // Both ways of pointing the store elsewhere, so that the same source
    // measures earlier versions too (see compare_store.sh).
    Location() {
        setenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit().constData(), 1);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
    QTemporaryDir dir;
};

void BM_ReadUnchanged(benchmark::State& state) {
    Location location;
    PrintingBox box;
    SettingsStore store(box);
    for (const auto& s : tamarind::shell::kSettings) store.write_integer(s.name, s.default_value);
    for (auto _ : state) benchmark::DoNotOptimize(store.read_integer("Key3", 0));
}
BENCHMARK(BM_ReadUnchanged);

void BM_ReadAfterOtherWrite(benchmark::State& state) {
    // A read that finds the file replaced and parses it again.
    Location location;
    PrintingBox box;
    SettingsStore reader(box);
    SettingsStore writer(box);
    for (const auto& s : tamarind::shell::kSettings) writer.write_integer(s.name, s.default_value);
    int value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        writer.write_integer("Key1", ++value);
        state.ResumeTiming();
        benchmark::DoNotOptimize(reader.read_integer("Key1", 0));
    }
}
BENCHMARK(BM_ReadAfterOtherWrite)->Iterations(200);

void BM_Write(benchmark::State& state) {
    Location location;
    PrintingBox box;
    SettingsStore store(box);
    for (const auto& s : tamarind::shell::kSettings) store.write_integer(s.name, s.default_value);
    int value = 0;
    for (auto _ : state) store.write_integer("HiScore1", ++value);
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond)->Iterations(100);

// The start-up's part: the five key bindings read and written back, on a
// first start (nothing stored) and on a later one (all five stored as is).
void BM_KeyBindingsFirstStart(benchmark::State& state) {
    PrintingBox box;
    for (auto _ : state) {
        state.PauseTiming();
        auto location = std::make_unique<Location>();
        SettingsStore store(box);
        tamarind::shell::StoreIntegerSettings settings(store);
        tamarind::input::KeyBindings keys;
        state.ResumeTiming();
        keys.set_up(settings);
        state.PauseTiming();
        location.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KeyBindingsFirstStart)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_KeyBindingsLaterStart(benchmark::State& state) {
    Location location;
    PrintingBox box;
    SettingsStore store(box);
    tamarind::shell::StoreIntegerSettings settings(store);
    tamarind::input::KeyBindings keys;
    keys.set_up(settings);
    for (auto _ : state) keys.set_up(settings);
}
BENCHMARK(BM_KeyBindingsLaterStart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
