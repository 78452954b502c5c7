#pragma once

// Decoding the pictures of one layout pass on several threads at once. The
// pass names the pictures it is going to load before it starts; the batch
// decodes them meanwhile, and the pass takes each result in its own order
// against its own budget, so that what it loads, where it stops and what
// it reports stay as if it decoded them one by one. Whatever the batch did
// not decode, could not hold or found wrong, the pass decodes itself when
// it takes it, which gives the error the one-by-one pass would give.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "skin/picture.h"

namespace tamarind::skin {

struct PictureJob {
    std::filesystem::path file;
    bool transparent = false;

    bool operator==(const PictureJob&) const = default;
};

class PictureBatch {
public:
    // What the batch allocates at most at one time, in pixels of 4 bytes:
    // half the skin's budget. One half holds the pictures decoded ahead;
    // the other is shared by the threads for the files they read and the
    // pixels they decode from them, so a file larger than a thread's share
    // is never read ahead (the pass reads it when it takes it). The peak of
    // a pass is so at most the budget it keeps, one file it decodes itself
    // and this.
    static constexpr qint64 kMaxPixelsAhead = kSkinPixelBudget / 2;
    static constexpr qint64 kMaxPixelsHeld = kMaxPixelsAhead / 2;

    // Starts decoding `jobs` on up to `threads` threads (0: as many as the
    // machine has cores, at most four).
    explicit PictureBatch(std::vector<PictureJob> jobs, unsigned threads = 0);
    ~PictureBatch();  // lets the threads finish the picture they are on

    PictureBatch(const PictureBatch&) = delete;
    PictureBatch& operator=(const PictureBatch&) = delete;

    // What load_picture(job.file, job.transparent, budget) gives: the
    // batch's picture when it has one that fits what is left of `budget`
    // (waiting for it), otherwise decoded here.
    Result<Picture> take(const PictureJob& job, PixelBudget& budget);

private:
    struct Slot {
        PictureJob job;
        std::optional<Picture> picture;  // none: decode it in take()
        bool done = false;
        bool taken = false;
    };

    void work();

    std::vector<Slot> m_slots;
    std::atomic<std::size_t> m_next{0};
    qint64 m_per_thread = kMaxPixelsAhead - kMaxPixelsHeld;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    qint64 m_pixels_held = 0;  // guarded by m_mutex
    std::vector<std::jthread> m_threads;
};

}  // namespace tamarind::skin
