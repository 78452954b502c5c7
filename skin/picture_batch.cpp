#include "skin/picture_batch.h"

#include <algorithm>

namespace tamarind::skin {

namespace {

constexpr unsigned kMaxThreads = 4;

}  // namespace

PictureBatch::PictureBatch(std::vector<PictureJob> jobs, unsigned threads) {
    m_slots.reserve(jobs.size());
    for (PictureJob& job : jobs) m_slots.push_back(Slot{std::move(job), std::nullopt});
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    threads = std::min<unsigned>(threads, static_cast<unsigned>(m_slots.size()));
    if (threads == 0) return;
    // Each thread reads and decodes at most its share at a time; a larger
    // picture is left to the pass.
    m_per_thread = (kMaxPixelsAhead - kMaxPixelsHeld) / threads;
    m_threads.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) m_threads.emplace_back([this] { work(); });
}

PictureBatch::~PictureBatch() {
    m_next = m_slots.size();  // nothing more is started
    m_threads.clear();
}

void PictureBatch::work() {
    for (std::size_t i = m_next++; i < m_slots.size(); i = m_next++) {
        Slot& slot = m_slots[i];
        PixelBudget alone(m_per_thread);
        auto decoded = load_picture_counting_file(slot.job.file, slot.job.transparent, alone);
        std::lock_guard lock(m_mutex);
        if (decoded && m_pixels_held + alone.used() <= kMaxPixelsHeld) {
            slot.picture = *decoded;
            m_pixels_held += alone.used();
        }
        slot.done = true;
        m_finished.notify_all();
    }
}

Result<Picture> PictureBatch::take(const PictureJob& job, PixelBudget& budget) {
    const auto found = std::find_if(m_slots.begin(), m_slots.end(), [&](const Slot& slot) {
        return !slot.taken && slot.job == job;
    });
    if (found != m_slots.end()) {
        // The threads take the jobs in the order the pass takes them, so the
        // wait is for the picture being decoded now.
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [&] { return found->done; });
        found->taken = true;
        std::optional<Picture> picture = std::move(found->picture);
        found->picture.reset();
        m_pixels_held -= pixels_of(picture);
        lock.unlock();
        // Its header and its pixels are of one size, checked as the pass
        // would check them.
        if (picture && budget.fits(pixels_of(picture))) {
            budget.take(pixels_of(picture));
            return std::move(*picture);
        }
    }
    return load_picture(job.file, job.transparent, budget);
}

}  // namespace tamarind::skin
