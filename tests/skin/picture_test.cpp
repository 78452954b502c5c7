/*
 * Writes small picture files, loads them with load_picture and checks either the pixels that come
 * back or the text of the error. Sound files mostly come from QImage through the fixture's save;
 * bitmaps of rare depths and headers that promise more than the file holds are put together byte
 * by byte, with put_le for bitmaps and icons, and put_be and crc32 by way of put_png_chunk for
 * PNG. Tests share constants and helpers but no files, so they can run in any order. The last test
 * needs no file and checks the built-in placeholder.
 */
#include "skin/picture.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/common/temp_dir.h"

namespace tamarind::skin {
namespace {

namespace fs = std::filesystem;

// qRgb sets alpha to 255, so comparing a pixel with one of these also checks that it is opaque:
// kInk is 0xff14283c, and a see-through pixel of the same colour would not match.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kKey = qRgb(255, 0, 255);
const QRgb kInk = qRgb(20, 40, 60);

// 4 x 3, magenta but for an ink pixel at (1, 1); bottom-left is magenta.
QImage keyed_art() {
    // This format has no alpha channel, so any transparency found after loading was added by
    // load_picture and not stored by the writer.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(kKey);
    image.setPixel(1, 1, kInk);
    return image;
}

// The checksum that PNG puts after each chunk, worked out bit by bit from the low end. `0u - (crc
// & 1u)` is all ones when the lowest bit is set and zero otherwise, so the polynomial is mixed in
// only when a one is shifted out.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the lowest `bytes` bytes of `v`, lowest first: 54 in 4 bytes becomes 36 00 00 00 in hex.
// `bytes` must not exceed 4, as a shift by 32 or more is undefined for a 32-bit value.
void put_le(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// PNG stores its numbers highest byte first, the reverse of bitmaps and icons, and always in four
// bytes here.
void put_be(std::string& s, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// The headers of pictures that claim to be `side` x `side` pixels, with no
// pixel data behind them.
std::string huge_bmp_header(std::uint32_t width, std::uint32_t height) {
    std::string s = "BM";
    put_le(s, 54, 4);  // file size: only the headers
    put_le(s, 0, 4);
    put_le(s, 54, 4);  // pixel data offset
    put_le(s, 40, 4);
    put_le(s, width, 4);
    put_le(s, height, 4);
    put_le(s, 1, 2);   // planes
    put_le(s, 24, 2);  // bits per pixel
    // Six zero fields bring the info header to the 40 bytes declared above and the whole file to
    // 54, the same number given as file size and pixel offset.
    for (int i = 0; i < 6; ++i) put_le(s, 0, 4);
    return s;
}

// A bitmap file with the 40-byte header, `colours` grey palette entries and
// `data` as its pixels; `offset` overrides where the header says they start.
std::string bitmap(std::int32_t width, std::int32_t height, std::uint32_t bits,
                   std::uint32_t compression, std::uint32_t colours, const std::string& data,
                   std::optional<std::uint32_t> offset = {}) {
    // The pixels follow the 14-byte file header, the 40-byte info header and four bytes per
    // palette entry: 3 colours give 14 + 40 + 12 = 66.
    const std::uint32_t start = 14 + 40 + 4 * colours;
    std::string s = "BM";
    put_le(s, static_cast<std::uint32_t>(start + data.size()), 4);
    put_le(s, 0, 4);
    put_le(s, offset.value_or(start), 4);
    put_le(s, 40, 4);
    put_le(s, static_cast<std::uint32_t>(width), 4);
    // A negative height marks rows stored top down. The cast keeps its two's complement bits, so
    // -2 is written as 0xfffffffe.
    put_le(s, static_cast<std::uint32_t>(height), 4);
    put_le(s, 1, 2);
    put_le(s, bits, 2);
    put_le(s, compression, 4);
    put_le(s, static_cast<std::uint32_t>(data.size()), 4);
    put_le(s, 0, 4);
    put_le(s, 0, 4);
    put_le(s, colours, 4);
    put_le(s, 0, 4);
    for (std::uint32_t i = 0; i < colours; ++i) {
        // Spreads the greys from black to white: 3 entries give 0, 127 and 255, so the last index
        // is white. The max keeps a one-entry palette from dividing by zero.
        const auto grey = static_cast<std::uint32_t>(i * 255 / std::max(1u, colours - 1));
        put_le(s, grey | grey << 8 | grey << 16, 4);
    }
    return s + data;
}

// Takes ints because values such as 0xf0 would be a narrowing error in a list of signed chars.
// Zero bytes are kept, which a plain string literal would lose by ending at the first one.
std::string bytes_of(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// The length field counts only the data, hence the 4 taken off for the type, while the checksum
// covers type and data together. "IEND" alone gives length 0. The argument must hold at least the
// four type letters, or the subtraction wraps round.
void put_png_chunk(std::string& s, const std::string& type_and_data) {
    put_be(s, static_cast<std::uint32_t>(type_and_data.size() - 4));
    s += type_and_data;
    put_be(s, crc32(type_and_data));
}

std::string huge_png_header(std::uint32_t width, std::uint32_t height) {
    std::string s = "\x89PNG\r\n\x1a\n";
    std::string ihdr = "IHDR";
    put_be(ihdr, width);
    put_be(ihdr, height);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
    put_png_chunk(s, ihdr);
    put_png_chunk(s, "IDAT\x78\x9c");  // the start of a zlib stream, nothing more
    put_png_chunk(s, "IEND");
    return s;
}

// GoogleTest builds a new fixture for each test, so each gets its own m_dir and equal file names
// in different tests do not meet.
class Pictures : public ::testing::Test {
protected:
    // A null `format` lets Qt choose the writer from the suffix of `name`. The check is an EXPECT
    // because ASSERT macros return without a value and cannot be used in a function that returns
    // one.
    fs::path save(const std::string& name, const QImage& image, const char* format) {
        const fs::path file = m_dir.path() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(file.string()), format)) << name;
        return file;
    }

    tamarind::testing::TempDir m_dir;
};

TEST_F(Pictures, BitmapLosesItsBottomLeftColourOnlyInATransparentElement) {
    const fs::path file = save("Art.BMP", keyed_art(), "BMP");

    const auto keyed = load_picture(file, true);
    ASSERT_TRUE(keyed) << keyed.error().message;
    EXPECT_EQ(keyed->kind, PictureKind::Bitmap);
    EXPECT_EQ(keyed->image.format(), QImage::Format_ARGB32_Premultiplied);
    // A cleared pixel is 0 in all four channels, as premultiplied colour must be zero where alpha
    // is zero.
    EXPECT_EQ(keyed->image.pixel(0, 0), 0u);
    EXPECT_EQ(keyed->image.pixel(3, 2), 0u);
    EXPECT_EQ(keyed->image.pixel(1, 1), kInk);

    const auto opaque = load_picture(file, false);
    ASSERT_TRUE(opaque) << opaque.error().message;
    EXPECT_EQ(opaque->image.pixel(0, 0), kKey);
    EXPECT_EQ(opaque->image.pixel(1, 1), kInk);
}

TEST_F(Pictures, PngAndIconKeepTheirAlphaJpegStaysOpaque) {
    QImage art(4, 3, QImage::Format_ARGB32);
    art.fill(qRgba(0, 0, 0, 0));
    art.setPixel(1, 1, qRgba(200, 100, 50, 128));
    // An opaque pixel in the bottom-left corner, the place a bitmap's key colour is taken from. If
    // keying were applied to PNG or icons, this pixel would vanish.
    art.setPixel(0, 2, qRgb(255, 255, 0));
    for (const char* name : {"art.png", "art.ico"}) {
        const fs::path file = save(name, art, nullptr);
        for (bool transparent : {true, false}) {
            const auto picture = load_picture(file, transparent);
            ASSERT_TRUE(picture) << picture.error().message;
            EXPECT_EQ(qAlpha(picture->image.pixel(0, 0)), 0) << name;
            EXPECT_EQ(qAlpha(picture->image.pixel(1, 1)), 128) << name;
            // The bottom-left colour is no key for these.
            EXPECT_EQ(picture->image.pixel(0, 2), qRgb(255, 255, 0)) << name;
        }
    }

    const fs::path jpeg = save("art.Jpeg", keyed_art(), "JPEG");
    const auto picture = load_picture(jpeg, true);
    ASSERT_TRUE(picture) << picture.error().message;
    EXPECT_EQ(picture->kind, PictureKind::Jpeg);
    // Only alpha is compared, since JPEG is lossy and the magenta may come back slightly changed.
    EXPECT_EQ(qAlpha(picture->image.pixel(0, 2)), 255);
}

TEST_F(Pictures, WholeBitmapsOfEveryDepthAndCompressionLoad) {
    // 3 x 2 pictures whose bottom row is white, black, white; rows bottom up.
    const std::string pad3(3, '\0');
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Rows are padded to four bytes. In 1.bmp, 0xa0 is 1010 0000 in binary, so the first three
    // pixels are white, black, white; in 4.bmp the nibbles f, 0, f do the same. In 16.bmp, ff 7f
    // is 0x7fff, five full bits per channel. In rle8.bmp the pairs 1 2, 1 0, 1 2 are runs of one
    // pixel, 0 0 ends the row, 3 0 is three black pixels and 0 1 ends the picture. In rle4.bmp, 3
    // f0 alternates f and 0 for three pixels.
    const Case cases[] = {
        {"1.bmp", bitmap(3, 2, 1, 0, 2, bytes_of({0xa0, 0, 0, 0, 0, 0, 0, 0}))},
        {"4.bmp", bitmap(3, 2, 4, 0, 16, bytes_of({0xf0, 0xf0, 0, 0, 0, 0, 0, 0}))},
        {"8.bmp", bitmap(3, 2, 8, 0, 3, bytes_of({2, 0, 2, 0, 0, 0, 0, 0}))},
        {"16.bmp", bitmap(3, 2, 16, 0, 0,
                          bytes_of({0xff, 0x7f, 0, 0, 0xff, 0x7f, 0, 0}) + std::string(8, '\0'))},
        {"24.bmp",
         bitmap(3, 2, 24, 0, 0,
                bytes_of({255, 255, 255, 0, 0, 0, 255, 255, 255}) + pad3 + std::string(12, '\0'))},
        {"32.bmp", bitmap(3, 2, 32, 0, 0,
                          bytes_of({255, 255, 255, 0, 0, 0, 0, 0, 255, 255, 255, 0}) +
                              std::string(12, '\0'))},
        {"rle8.bmp", bitmap(3, 2, 8, 1, 3, bytes_of({1, 2, 1, 0, 1, 2, 0, 0, 3, 0, 0, 1}))},
        {"rle4.bmp", bitmap(3, 2, 4, 2, 16, bytes_of({3, 0xf0, 0, 0, 3, 0, 0, 1}))},
        // Top down, the rows in reading order.
        {"down.bmp", bitmap(3, -2, 8, 0, 3, bytes_of({0, 0, 0, 0, 2, 0, 2, 0}))},
    };
    for (const Case& c : cases) {
        const auto picture = load_picture(m_dir.write(c.name, c.bytes), false);
        ASSERT_TRUE(picture) << picture.error().message;
        ASSERT_EQ(picture->image.size(), QSize(3, 2)) << c.name;
        // Five bits of white are not quite 255.
        const auto grey = [&](int x, int y) { return qGray(picture->image.pixel(x, y)); };
        // y = 1 is the bottom row. A picture decoded upside down would have its all-black row here
        // and fail. The limit of 240 lets through 31 << 3 = 248, a five-bit white widened without
        // filling the low bits.
        EXPECT_GT(grey(0, 1), 240) << c.name;
        EXPECT_EQ(grey(1, 1), 0) << c.name;
        EXPECT_GT(grey(2, 1), 240) << c.name;
        EXPECT_EQ(grey(1, 0), 0) << c.name;
    }
}

// A progressive JPEG has many scans, and some writers leave bytes after the
// end of the picture: both are whole.
TEST_F(Pictures, ProgressiveJpegsAndTrailingBytesLoad) {
    const fs::path progressive = m_dir.path() / "progressive.jpg";
    QImageWriter writer(QString::fromStdString(progressive.string()), "jpeg");
    // Splits the picture into several scans, so a loader that took the end of the first scan for
    // the end of the file would fail here.
    writer.setProgressiveScanWrite(true);
    ASSERT_TRUE(writer.write(keyed_art()));
    std::string bytes;
    {
        std::ifstream in(progressive, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (const fs::path& file : {progressive, m_dir.write("trailing.jpg", bytes + "\0\0junk")}) {
        const auto picture = load_picture(file, false);
        ASSERT_TRUE(picture) << picture.error().message;
        EXPECT_EQ(picture->image.size(), QSize(4, 3));
    }
}

// The largest side allowed loads, in either direction; one pixel more is
// refused before it is decoded.
TEST_F(Pictures, SixteenThousandThreeHundredEightyFourPixelsASideLoad) {
    const struct {
        int width, height;
        const char* format;
        bool loads;
    } cases[] = {
        {kMaxPictureSide, 1, "PNG", true},      {1, kMaxPictureSide, "BMP", true},
        {kMaxPictureSide, 2, "BMP", true},      {kMaxPictureSide + 1, 1, "PNG", false},
        {1, kMaxPictureSide + 1, "BMP", false},
    };
    for (const auto& c : cases) {
        const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        SCOPED_TRACE(size + " " + c.format);
        QImage image(c.width, c.height, QImage::Format_RGB32);
        image.fill(qRgb(10, 200, 30));
        // Cases with the same format share a file name and overwrite each other, so each file has
        // to be loaded before the next round saves.
        const fs::path file = save(std::string("side.") + c.format, image, c.format);
        const auto picture = load_picture(file, false);
        ASSERT_EQ(picture.has_value(), c.loads);
        if (c.loads) {
            EXPECT_EQ(picture->image.size(), QSize(c.width, c.height));
            // The far corner is the last pixel in reading order, so a decode that stopped early or
            // clipped a side would show here.
            EXPECT_EQ(picture->image.pixel(c.width - 1, c.height - 1), qRgb(10, 200, 30));
        } else {
            EXPECT_NE(
                picture.error().message.find(size + " pixels, more than this program accepts"),
                std::string::npos)
                << picture.error().message;
        }
    }
}

TEST_F(Pictures, DamagedOrUnsupportedFilesAreErrorsNamingTheFile) {
    const fs::path png = save("whole.png", keyed_art(), "PNG");
    std::string png_bytes;
    {
        std::ifstream in(png, std::ios::binary);
        png_bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    QImage noise(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y) {
        // Varied colours leave far more compressed data than the flat keyed art would, which gives
        // the half-length cut below something to cut. The mask keeps x * y, up to 3969, within one
        // byte.
        for (int x = 0; x < 64; ++x) noise.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) & 0xff));
    }
    std::string jpeg_bytes;
    {
        std::ifstream in(save("whole.jpg", noise, "JPEG"), std::ios::binary);
        jpeg_bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A row is 120 bytes and needs no padding, so the file is 54 + 3600 = 3654 bytes. Half of that
    // is 1827, and without the headers 1773 bytes of pixels remain, the number half.bmp expects.
    const std::string bmp_bytes = bitmap(40, 30, 24, 0, 0, std::string(40 * 3 * 30, '\x7f'));
    // A text chunk before the end chunk that claims almost 2 GiB, and an
    // icon holding that PNG.
    const std::string png_claims = png_bytes.substr(0, png_bytes.size() - 12) +
                                   std::string("\x7e\x00\x00\x26tEXtdate", 12) +
                                   png_bytes.substr(png_bytes.size() - 12);
    // The icon's 6-byte header, with one picture, and the first half of its 16-byte directory
    // entry. The lengths are passed explicitly because the literals contain zero bytes. Size and
    // offset follow, and the offset is 6 + 16 = 22, right where the PNG is appended.
    std::string icon_claims = std::string("\0\0\1\0\1\0", 6) + std::string("\0\0\0\0\1\0\x20\0", 8);
    put_le(icon_claims, static_cast<std::uint32_t>(png_claims.size()), 4);
    put_le(icon_claims, 22, 4);
    icon_claims += png_claims;
    std::string os2 = "BM";  // 27 bytes: the oldest header, then one byte of pixels
    // Four 4-byte fields after "BM" (file size, reserved, pixel offset, header size), then four
    // 2-byte ones: width, height, planes and bits. That makes 26 bytes of headers for a 5632 x
    // 11842 picture, whose pixels would need 200082432 bytes.
    for (std::uint32_t v : {27u, 0u, 26u, 12u}) put_le(os2, v, 4);
    for (std::uint32_t v : {5632u, 11842u, 1u, 24u}) put_le(os2, v, 2);
    os2 += '\0';

    struct Case {
        std::string name;
        std::string bytes;
        std::string says;  // part of the message after the file name
    };
    // Some cuts are chosen by position: 33 bytes of PNG are the signature (8) and the whole IHDR
    // chunk (25), and 100 bytes of a 256-colour bitmap end inside the palette, which runs from
    // byte 54 to 1078. "noextension" begins like a bitmap yet has no decoder, so the name decides
    // and not the content.
    const Case cases[] = {
        {"half.bmp", bmp_bytes.substr(0, bmp_bytes.size() / 2), "1773 bytes of pixel data"},
        {"header-cut.bmp", bmp_bytes.substr(0, 40), "ends inside its header"},
        {"claims-8000.bmp", bitmap(8000, 8000, 24, 0, 0, std::string(64, '\0')),
         "64 bytes of pixel data where 8000 x 8000 pixels need 192000000 bytes"},
        {"rle-8000.bmp", bitmap(8000, 8000, 8, 1, 2, bytes_of({0, 1})),
         "2 bytes of pixel data where 8000 x 8000 pixels need at least 16000 bytes"},
        {"offset-past-end.bmp", bitmap(4, 1, 24, 0, 0, std::string(12, '\0'), 5000),
         "start at byte 5000, past the end of the file (66 bytes)"},
        {"27-bytes.bmp", os2, "1 byte of pixel data"},
        {"palette-cut.bmp", bitmap(4, 1, 8, 0, 256, "").substr(0, 100), "colour table"},
        {"cut.jpg", jpeg_bytes.substr(0, jpeg_bytes.size() / 2), "ends before the end"},
        {"header-cut.jpeg", jpeg_bytes.substr(0, 30), "ends before the end"},
        {"truncated.png", png_bytes.substr(0, png_bytes.size() / 2), ""},
        {"header-only.png", png_bytes.substr(0, 33), ""},
        {"chunk-claims-2gib.png", png_claims, "ends inside its tEXt chunk"},
        {"png-inside-claims.ico", icon_claims, "picture 1: the file ends inside its tEXt chunk"},
        {"garbage.bmp", "this is not a bitmap at all, just text", ""},
        {"empty.bmp", "", ""},
        // Qt's bitmap reader refuses this header itself; ours speaks for
        // the smaller ones that it would still allocate.
        {"huge.bmp", huge_bmp_header(60000, 60000), ""},
        {"big.bmp", huge_bmp_header(16000, 16000), "16000 x 16000 pixels"},
        {"wide.bmp", huge_bmp_header(20000, 10), "20000 x 10 pixels"},
        {"huge.png", huge_png_header(60000, 60000), "60000 x 60000 pixels"},
        {"tall.png", huge_png_header(4, 16385), "4 x 16385 pixels"},
        {"drawing.emf", "\x01\x00\x00\x00 not really a metafile", "no decoder"},
        {"drawing.WMF", "", "no decoder"},
        {"noextension", "BM", "no decoder"},
    };
    for (const Case& c : cases) {
        const fs::path file = m_dir.write(c.name, c.bytes);
        const auto picture = load_picture(file, true);
        ASSERT_FALSE(picture) << c.name;
        const std::string& message = picture.error().message;
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(message.rfind("Cannot load '" + file.string() + "': ", 0), 0u) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        // An empty `says` is found in any message, so for those cases this is the check that a
        // reason follows the file name.
        EXPECT_GT(message.size(), ("Cannot load '" + file.string() + "': ").size()) << message;
    }
}

#ifndef _WIN32  // rights by mode bits
// Root reads a file whatever its mode says, so the load runs in a child
// that gives root's rights away first.
TEST_F(Pictures, AFileThatExistsButCannotBeReadSaysWhy) {
    const fs::path file = save("locked.png", keyed_art(), "PNG");
    fs::permissions(file, fs::perms::none);
    // Others need read and search rights on the folder; without them the child, no longer root,
    // would be stopped at the folder and not by the mode of the file itself.
    fs::permissions(m_dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
    // After the fork the child has its own copy of memory, so its message can reach the test only
    // through this pipe.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(out[0]);
        // The group goes first, because once the user id is no longer root's, changing the group
        // is refused. _exit ends the child without destructors or exit handlers, so it neither
        // tears down its copy of the fixture nor goes on with the test run.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(77);
        const auto picture = load_picture(file, true);
        const std::string said = picture ? "loaded" : picture.error().message;
        const bool written = ::write(out[1], said.data(), said.size()) == ssize_t(said.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(out[1]);
    std::string said;
    char buffer[512];
    // read returns 0 once no write end is open, which takes both the child's exit and the parent's
    // close just above; otherwise this loop would wait for ever. Reading before waitpid also means
    // the child cannot hang on a full pipe.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status is meaningful only after a normal exit, so a child killed by a signal fails
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot give up root's rights here";
    EXPECT_EQ(said, "Cannot load '" + file.string() + "': Permission denied");
}
#endif

TEST(Placeholder, IsARedSquareInABlackRingThatATransparentElementLeavesOut) {
    const Picture opaque = placeholder_picture(false);
    const Picture keyed = placeholder_picture(true);
    for (const Picture* picture : {&opaque, &keyed}) {
        EXPECT_EQ(picture->kind, PictureKind::Bitmap);
        ASSERT_EQ(picture->image.size(), QSize(10, 10));
    }
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The ring takes in the bottom-left pixel (0, 9), so black is the colour that the rule
            // for keyed bitmaps would clear. Of the 100 pixels, 36 are ring and 64 are red.
            const bool ring = x == 0 || y == 0 || x == 9 || y == 9;
            EXPECT_EQ(opaque.image.pixel(x, y), ring ? kBlack : kRed) << x << "," << y;
            EXPECT_EQ(keyed.image.pixel(x, y), ring ? 0u : kRed) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace tamarind::skin
