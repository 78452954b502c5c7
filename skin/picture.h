#pragma once

// Decoding the skin's pictures. The decoder is chosen by the file name's
// extension; every picture is checked against a size and memory limit
// before its pixels are allocated, so a damaged or hostile header fails
// quickly instead of exhausting memory.

#include <filesystem>

#include "skin/face.h"
#include "skin/result.h"

namespace tamarind::skin {

inline constexpr int kMaxPictureSide = 16384;
inline constexpr qint64 kMaxPicturePixels = 64ll * 1024 * 1024;  // 256 MiB as ARGB

// Decodes `file` (bmp, png, jpg, jpeg, ico; any other extension is an
// error naming the file). `transparent` is the element's drawing flag: a
// bitmap then loses the colour of its bottom-left pixel.
Result<Picture> load_picture(const std::filesystem::path& file, bool transparent);

// The stand-in for a missing picture: 10 x 10, a black one-pixel ring
// around a red square, as a bitmap (so a transparent element drops the ring).
Picture placeholder_picture(bool transparent);

}  // namespace tamarind::skin
