#pragma once

// Reading a picture file from disk, and the checks of its structure that
// the decoders leave out. Qt's bitmap reader fills whatever a short file
// lacks with zeros (and a few bytes of header can make it allocate a
// quarter of a gigabyte); libjpeg only warns about a file that stops
// early. Both are damaged files here, refused before decoding.

#include <QByteArray>

#include <filesystem>
#include <optional>
#include <string>

#include "skin/result.h"

namespace tamarind::skin {

// The whole file, when it is a regular file (after following links) of at
// most `max_bytes`; otherwise an error saying why it could not be read
// ("Permission denied", "not a regular file", its size). The message does
// not name the file; the caller does.
Result<QByteArray> read_picture_file(const std::filesystem::path& file, qint64 max_bytes);

// Why the bitmap in `bytes` is damaged: a header or palette cut short, a
// pixel-data offset past the end of the file, or fewer bytes of pixel data
// than its size needs. Nothing when it is whole, or when it is no bitmap
// header the decoder would take (the decoder then says what is wrong).
std::optional<std::string> bitmap_damage(const QByteArray& bytes);

// Why the JPEG stream in `bytes` is damaged: it ends before its
// end-of-image marker. Nothing when it is whole or does not start like a
// JPEG stream.
std::optional<std::string> jpeg_damage(const QByteArray& bytes);

// Why the PNG stream in `bytes` is damaged: a chunk runs past the end of
// the file. (libpng allocates, and clears, a chunk's declared length before
// it finds the file too short.) Nothing when every chunk up to the end
// chunk is whole, or when it does not start like a PNG stream.
std::optional<std::string> png_damage(const QByteArray& bytes);

// The same for each picture of the icon in `bytes` that is a PNG stream,
// with the picture's number. (The decoder refuses other damage itself.)
std::optional<std::string> icon_damage(const QByteArray& bytes);

}  // namespace tamarind::skin
