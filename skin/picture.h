#pragma once

// Decoding the skin's pictures. The decoder is chosen by the file name's
// extension; every picture is checked against a size limit, and against
// what the pass that loads it has left of its budget, before its pixels
// are allocated, so a damaged or hostile header fails quickly instead of
// exhausting memory. A file cut short is an error, never a picture with
// made-up pixels.

#include <QSize>

#include <filesystem>
#include <optional>

#include "skin/face.h"
#include "skin/result.h"

namespace tamarind::skin {

inline constexpr int kMaxPictureSide = 16384;
inline constexpr qint64 kMaxPicturePixels = 64ll * 1024 * 1024;  // 256 MiB as ARGB

// All the pictures one loading pass leaves in the face together (backdrop,
// logo and the 85 elements; the manual's pages have a budget of their
// own). The same on every machine, so that a skin that loads on one loads
// on all: room for an 8K backdrop and 85 face-sized pictures beside it.
inline constexpr qint64 kSkinPixelBudget = 64ll * 1024 * 1024;  // 256 MiB as ARGB

// No picture file within the limits above is larger than this (a 32-bit
// bitmap of the largest size, with its headers).
inline constexpr qint64 kMaxPictureFileBytes = 4 * kMaxPicturePixels + 1024 * 1024;

// What a pass may still allocate for pictures, in pixels.
class PixelBudget {
public:
    explicit PixelBudget(qint64 limit = kSkinPixelBudget) : m_limit(limit) {}

    qint64 limit() const { return m_limit; }
    qint64 used() const { return m_used; }
    bool fits(qint64 pixels) const { return pixels <= m_limit - m_used; }
    void take(qint64 pixels) { m_used += pixels; }
    void give_back(qint64 pixels) { m_used -= pixels; }

private:
    qint64 m_limit;
    qint64 m_used = 0;
};

// The pixels a picture takes; none for no picture.
qint64 pixels_of(const std::optional<Picture>& picture);

// Where an opaque picture is shown, when that is known as it is decoded:
// stretched over `area`, or centred in it at its own size and cut evenly
// at the sides that stick out.
struct ShownArea {
    QSize area;
    bool stretch = false;
};

// Decodes `file` (bmp, png, jpg, jpeg, ico; any other extension is an
// error naming the file) and takes its pixels from `budget`; a picture
// that does not fit is refused. `transparent` is the element's drawing
// flag: a bitmap then loses the colour of its bottom-left pixel. With
// `shown`, a picture larger than what is shown of it is decoded only to
// that: the part centred in the area, or stretched, at the area's size;
// one drawn the same way then looks as the whole picture would. The limits
// and the budget are checked against the whole picture's size first.
Result<Picture> load_picture(const std::filesystem::path& file, bool transparent,
                             PixelBudget& budget, std::optional<ShownArea> shown = std::nullopt);

// For decoding ahead on another thread: the same, with the file's bytes
// counted in `budget` too (4 bytes a pixel) while the picture is decoded,
// so that the file and the pixels together fit in it; a file larger than
// what is left is not read at all. Afterwards the picture's pixels alone
// stay taken from `budget`.
Result<Picture> load_picture_counting_file(const std::filesystem::path& file, bool transparent,
                                           PixelBudget& budget);

// One picture on its own, with the whole budget.
Result<Picture> load_picture(const std::filesystem::path& file, bool transparent);

// The stand-in for a missing picture: 10 x 10, a black one-pixel ring
// around a red square, as a bitmap (so a transparent element drops the ring).
Picture placeholder_picture(bool transparent);

}  // namespace tamarind::skin
