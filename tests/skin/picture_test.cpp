#include "skin/picture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/common/temp_dir.h"

namespace tamarind::skin {
namespace {

namespace fs = std::filesystem;

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kKey = qRgb(255, 0, 255);
const QRgb kInk = qRgb(20, 40, 60);

// 4 x 3, magenta but for an ink pixel at (1, 1); bottom-left is magenta.
QImage keyed_art() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(kKey);
    image.setPixel(1, 1, kInk);
    return image;
}

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put_le(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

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
    for (int i = 0; i < 6; ++i) put_le(s, 0, 4);
    return s;
}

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

class Pictures : public ::testing::Test {
protected:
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
    EXPECT_EQ(qAlpha(picture->image.pixel(0, 2)), 255);
}

TEST_F(Pictures, DamagedOrUnsupportedFilesAreErrorsNamingTheFile) {
    const fs::path png = save("whole.png", keyed_art(), "PNG");
    std::string png_bytes;
    {
        std::ifstream in(png, std::ios::binary);
        png_bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        std::string name;
        std::string bytes;
        std::string says;  // part of the message after the file name
    };
    const Case cases[] = {
        {"truncated.png", png_bytes.substr(0, png_bytes.size() / 2), ""},
        {"header-only.png", png_bytes.substr(0, 33), ""},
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
        EXPECT_EQ(message.rfind("Cannot load '" + file.string() + "': ", 0), 0u) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_GT(message.size(), ("Cannot load '" + file.string() + "': ").size()) << message;
    }
}

TEST(Placeholder, IsARedSquareInABlackRingThatATransparentElementLeavesOut) {
    const Picture opaque = placeholder_picture(false);
    const Picture keyed = placeholder_picture(true);
    for (const Picture* picture : {&opaque, &keyed}) {
        EXPECT_EQ(picture->kind, PictureKind::Bitmap);
        ASSERT_EQ(picture->image.size(), QSize(10, 10));
    }
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool ring = x == 0 || y == 0 || x == 9 || y == 9;
            EXPECT_EQ(opaque.image.pixel(x, y), ring ? kBlack : kRed) << x << "," << y;
            EXPECT_EQ(keyed.image.pixel(x, y), ring ? 0u : kRed) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace tamarind::skin
