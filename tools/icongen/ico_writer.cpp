#include "tools/icongen/ico_writer.h"

#include <QBuffer>

#include <cstdint>

namespace tamarind::icongen {
namespace {

constexpr int kLargest = 256;
constexpr int kDirectoryHeader = 6;
constexpr int kDirectoryEntry = 16;
constexpr int kBitmapHeader = 40;

void put16(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

void put32(QByteArray& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((value >> shift) & 0xff));
}

// A bitmap entry: the header of a device-independent bitmap twice as high
// as the picture (colour rows, then mask rows), the rows bottom up in
// blue-green-red-alpha, then the mask, one bit a pixel, set where the
// picture is clear, each row padded to four bytes.
QByteArray bitmap_entry(const QImage& picture) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const int size = argb.width();
    const int mask_row = ((size + 31) / 32) * 4;
    QByteArray out;
    put32(out, kBitmapHeader);
    put32(out, static_cast<std::uint32_t>(size));
    put32(out, static_cast<std::uint32_t>(2 * size));
    put16(out, 1);   // planes
    put16(out, 32);  // bits a pixel
    put32(out, 0);   // no compression
    put32(out, static_cast<std::uint32_t>(size * size * 4 + size * mask_row));
    for (int i = 0; i < 4; ++i) put32(out, 0);  // resolution, palette
    for (int y = size - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < size; ++x) {
            out.append(static_cast<char>(qBlue(row[x])));
            out.append(static_cast<char>(qGreen(row[x])));
            out.append(static_cast<char>(qRed(row[x])));
            out.append(static_cast<char>(qAlpha(row[x])));
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        QByteArray bits(mask_row, '\0');
        for (int x = 0; x < size; ++x) {
            if (qAlpha(row[x]) == 0)
                bits[x / 8] = static_cast<char>(bits[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(bits);
    }
    return out;
}

QByteArray png_entry(const QImage& picture) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "png")) return {};
    return out;
}

}  // namespace

QByteArray ico_file(const QList<QImage>& pictures) {
    QList<QByteArray> entries;
    for (const QImage& picture : pictures) {
        const int size = picture.width();
        if (size < 1 || size > kLargest || picture.height() != size) return {};
        entries.append(size == kLargest ? png_entry(picture) : bitmap_entry(picture));
        if (entries.back().isEmpty()) return {};
    }
    QByteArray out;
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<int>(entries.size()));
    std::uint32_t offset =
        kDirectoryHeader + kDirectoryEntry * static_cast<std::uint32_t>(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const int size = pictures[i].width();
        out.append(static_cast<char>(size == kLargest ? 0 : size));  // 0 stands for 256
        out.append(static_cast<char>(size == kLargest ? 0 : size));
        out.append('\0');  // no palette
        out.append('\0');  // reserved
        put16(out, 1);     // planes
        put16(out, 32);    // bits a pixel
        put32(out, static_cast<std::uint32_t>(entries[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    for (const QByteArray& entry : entries) out.append(entry);
    return out;
}

}  // namespace tamarind::icongen
