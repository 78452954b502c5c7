/*
 * Writes the input to a scratch file and has the skin's loader decode it; the four entries differ
 * only in the file name they pass, and so in its extension. A refused picture must name its file
 * in the error, and a decoded one must have pixels, keep within the size limits and come in one
 * pixel format.
 */
#include "fuzz/entries.h"
#include "fuzz/scratch.h"
#include "skin/picture.h"

namespace tamarind::fuzz {

namespace {

void picture(std::string_view name, Input input) {
    const std::filesystem::path file = write_scratch(name, input);
    // Transparent: a bitmap then goes through the colour keying as well.
    const skin::Result<skin::Picture> picture = skin::load_picture(file, true);
    if (!picture) {
        require(picture.error().message.find(file.string()) != std::string::npos,
                "the error names the file");
        return;
    }
    const QImage& image = picture->image;
    require(!image.isNull(), "a decoded picture has pixels");
    // The product is widened to 64 bits first, so that multiplying the sides cannot overflow an
    // int.
    require(image.width() <= skin::kMaxPictureSide && image.height() <= skin::kMaxPictureSide &&
                qint64{image.width()} * image.height() <= skin::kMaxPicturePixels,
            "a decoded picture is within the limits");
    require(image.format() == QImage::Format_ARGB32_Premultiplied,
            "a decoded picture is premultiplied ARGB");
}

}  // namespace

void picture_bmp(Input input) {
    picture("input.bmp", input);
}

void picture_png(Input input) {
    picture("input.png", input);
}

void picture_jpg(Input input) {
    picture("input.jpg", input);
}

void picture_ico(Input input) {
    picture("input.ico", input);
}

}  // namespace tamarind::fuzz
