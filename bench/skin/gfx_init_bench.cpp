// How long a skin loading pass takes on the shipped skin: the work done at
// start-up and at every display-mode switch, Config.ini read and every
// picture decoded again.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "skin/gfx_init.h"
#include "skin/picture.h"

namespace {

namespace fs = std::filesystem;
using tamarind::skin::Face;
using tamarind::skin::LayoutOutcome;

const fs::path kRunFolder = TAMARIND_SHIPPED_SKIN_DIR;

void run_pass(benchmark::State& state, bool fullscreen) {
    fs::current_path(kRunFolder);
    Face face;
    const tamarind::skin::LayoutRequest request{
        kRunFolder / "Config.ini", {1920, 1080}, fullscreen};
    for (auto _ : state) {
        const LayoutOutcome outcome = tamarind::skin::Gfx_Init_Game(face, request);
        if (outcome.status != LayoutOutcome::Status::Done) {
            state.SkipWithError(outcome.message.c_str());
            return;
        }
        benchmark::DoNotOptimize(face.images.data());
    }
}

void BM_PassWindowed(benchmark::State& state) {
    run_pass(state, false);
}
void BM_PassFullscreen1920x1080(benchmark::State& state) {
    run_pass(state, true);
}

// The largest single picture of the face, alone.
void BM_DecodeBody(benchmark::State& state) {
    const fs::path body = kRunFolder / "Graphics" / "Skin" / "im_background.bmp";
    for (auto _ : state) {
        auto picture = tamarind::skin::load_picture(body, true);
        if (!picture) {
            state.SkipWithError(picture.error().message.c_str());
            return;
        }
        benchmark::DoNotOptimize(picture->image.constBits());
    }
}

BENCHMARK(BM_PassWindowed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassFullscreen1920x1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBody)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
