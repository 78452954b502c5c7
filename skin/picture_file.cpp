#include "skin/picture_file.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "files/regular_file.h"
#include "skin/picture.h"

namespace tamarind::skin {

namespace {

// Little-endian fields of a byte array the caller has checked is long enough.
class Fields {
public:
    explicit Fields(const QByteArray& bytes) : m_bytes(bytes) {}
    std::uint32_t u8(qsizetype at) const { return static_cast<unsigned char>(m_bytes[at]); }
    std::uint32_t u16(qsizetype at) const { return u8(at) | u8(at + 1) << 8; }
    std::uint32_t u32(qsizetype at) const { return u16(at) | u16(at + 2) << 16; }
    std::int32_t s16(qsizetype at) const { return static_cast<std::int16_t>(u16(at)); }
    std::int32_t s32(qsizetype at) const { return static_cast<std::int32_t>(u32(at)); }

private:
    const QByteArray& m_bytes;
};

// Bitmap compression codes.
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;

constexpr qint64 kFileHeader = 14;

// The header sizes that carry 32-bit dimensions and a compression code;
// any other size is read as the oldest header, with 16-bit dimensions.
bool is_full_header(std::uint32_t size) {
    return size == 40 || size == 64 || size == 108 || size == 124;
}

bool decodable(std::int32_t width, std::int32_t height, std::uint32_t bits,
               std::uint32_t compression) {
    if (width <= 0 || height == 0 || height == INT_MIN) return false;
    switch (compression) {
        case kRgb:
            return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        case kRle8:
            return bits == 8;
        case kRle4:
            return bits == 4;
        case kBitFields:
            return bits == 16 || bits == 32;
        default:
            return false;
    }
}

std::string bytes_text(qint64 n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

}  // namespace

Result<QByteArray> read_picture_file(const std::filesystem::path& file, qint64 max_bytes) {
    QByteArray bytes;
    const files::ReadOutcome outcome =
        files::read_regular_file(file, static_cast<std::uintmax_t>(max_bytes), bytes);
    if (outcome.status == files::ReadStatus::TooLarge) {
        return Error{"the file is " + bytes_text(static_cast<qint64>(outcome.size)) +
                     ", more than this program reads (" + bytes_text(max_bytes) + ")"};
    }
    if (!outcome.read()) return Error{outcome.reason(static_cast<std::uintmax_t>(max_bytes))};
    return bytes;
}

std::optional<std::string> bitmap_damage(const QByteArray& bytes) {
    const qint64 size = bytes.size();
    if (size < kFileHeader + 4 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const Fields f(bytes);
    const std::uint32_t header = f.u32(kFileHeader);
    const bool full = is_full_header(header);
    // The oldest header is read as 12 bytes, whatever size it gives itself.
    if (size < kFileHeader + std::max<qint64>(header, 12)) {
        return "the file ends inside its header";
    }

    const std::int32_t width = full ? f.s32(18) : f.s16(18);
    const std::int32_t height = full ? f.s32(22) : f.s16(20);
    const std::uint32_t bits = full ? f.u16(28) : f.u16(24);
    const std::uint32_t compression = full ? f.u32(30) : kRgb;
    const std::uint32_t colours_used = full ? f.u32(46) : 0;
    if (!decodable(width, height, bits, compression)) return std::nullopt;

    qint64 data_start = kFileHeader + header;
    if (compression == kBitFields && header < 108) data_start += 12;  // the three masks
    if (bits <= 8) {
        const qint64 colours = colours_used ? colours_used : qint64{1} << bits;
        if (colours > 256) return std::nullopt;  // the decoder refuses such a table
        data_start += colours * (header == 12 ? 3 : 4);
    }
    if (data_start > size) return "the file ends inside its colour table";

    const qint64 offset = f.u32(10);
    if (offset > size) {
        return "its pixel data would start at byte " + std::to_string(offset) +
               ", past the end of the file (" + bytes_text(size) + ")";
    }
    data_start = std::max(data_start, offset);

    const qint64 rows = height < 0 ? -qint64{height} : height;
    // Larger sides are refused by the size check, with a clearer message;
    // within them the byte counts below cannot overflow.
    if (width > kMaxPictureSide || rows > kMaxPictureSide) return std::nullopt;
    qint64 needed = 0;
    if (compression == kRle8 || compression == kRle4) {
        // Every row ends with an end-of-line code, the last one with the
        // end-of-bitmap code: two bytes a row at the very least.
        needed = 2 * rows;
    } else {
        const qint64 stride = (qint64{width} * bits + 31) / 32 * 4;
        needed = stride * rows;
    }
    const qint64 available = size - data_start;
    if (available < needed) {
        return "the file holds " + bytes_text(available) + " of pixel data where " +
               std::to_string(width) + " x " + std::to_string(rows) + " pixels need " +
               (compression == kRgb || compression == kBitFields ? "" : "at least ") +
               bytes_text(needed);
    }
    return std::nullopt;
}

std::optional<std::string> jpeg_damage(const QByteArray& bytes) {
    const qsizetype size = bytes.size();
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    if (size < 2 || at(0) != 0xff || at(1) != 0xd8) return std::nullopt;
    const std::string cut = "the file ends before the end of its picture data";

    qsizetype pos = 2;
    for (;;) {
        // The next marker; libjpeg skips stray bytes before one, so do we.
        while (pos < size && at(pos) != 0xff) ++pos;
        while (pos < size && at(pos) == 0xff) ++pos;
        if (pos >= size) return cut;
        const unsigned marker = at(pos++);
        if (marker == 0xd9) return std::nullopt;  // end of image
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;
        if (pos + 2 > size) return cut;
        const qsizetype length = at(pos) << 8 | at(pos + 1);
        if (length < 2 || pos + length > size) return cut;
        pos += length;
        if (marker != 0xda) continue;
        // Entropy-coded data follows a start of scan, up to the next marker
        // that is neither a stuffed 0xff nor a restart.
        while (pos + 1 < size) {
            if (at(pos) == 0xff) {
                const unsigned next = at(pos + 1);
                if (next != 0x00 && next != 0xff && !(next >= 0xd0 && next <= 0xd7)) break;
            }
            ++pos;
        }
        if (pos + 1 >= size) return cut;
    }
}

std::optional<std::string> png_damage(const QByteArray& bytes) {
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    const qsizetype size = bytes.size();
    if (!std::string_view(bytes.constData(), static_cast<std::size_t>(size))
             .starts_with(kSignature))
        return std::nullopt;
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    // Each chunk: its length, its four-letter type, its data, a checksum.
    for (qsizetype pos = kSignature.size(); pos + 8 <= size;) {
        const qint64 length =
            qint64{at(pos)} << 24 | at(pos + 1) << 16 | at(pos + 2) << 8 | at(pos + 3);
        const QByteArray type = bytes.mid(pos + 4, 4);
        const bool named = std::all_of(type.begin(), type.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
        if (length + 12 > size - pos) {
            return "the file ends inside its " +
                   (named ? type.toStdString() + " chunk"
                          : std::string("chunk at byte ") + std::to_string(pos));
        }
        if (type == "IEND") break;
        pos += 12 + length;
    }
    return std::nullopt;
}

std::optional<std::string> icon_damage(const QByteArray& bytes) {
    const qsizetype size = bytes.size();
    const Fields f(bytes);
    if (size < 6 || f.u16(0) != 0 || f.u16(2) != 1) return std::nullopt;
    // The directory: one 16-byte entry a picture, with its size and offset.
    const qint64 count = f.u16(4);
    for (qint64 n = 0; n < count && 6 + 16 * (n + 1) <= size; ++n) {
        const qsizetype entry = 6 + 16 * n;
        const qint64 length = f.u32(entry + 8);
        const qint64 offset = f.u32(entry + 12);
        if (offset >= size) continue;
        const QByteArray picture = bytes.mid(offset, std::min(length, size - offset));
        if (auto why = png_damage(picture)) return "picture " + std::to_string(n + 1) + ": " + *why;
    }
    return std::nullopt;
}

}  // namespace tamarind::skin
