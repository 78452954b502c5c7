#include "skin/picture.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "files/path_text.h"
#include "skin/picture_file.h"

namespace tamarind::skin {

namespace {

struct Decoder {
    const char* format;
    PictureKind kind;
};

std::optional<Decoder> decoder_for(const std::filesystem::path& file) {
    std::string ext = files::text_from_path(file.extension());
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".bmp") return Decoder{"bmp", PictureKind::Bitmap};
    if (ext == ".png") return Decoder{"png", PictureKind::Png};
    if (ext == ".jpg" || ext == ".jpeg") return Decoder{"jpeg", PictureKind::Jpeg};
    if (ext == ".ico") return Decoder{"ico", PictureKind::Icon};
    return std::nullopt;
}

Error load_error(const std::filesystem::path& file, const std::string& why) {
    return Error{"Cannot load '" + files::shown_path(file) + "': " + why};
}

bool within_limits(QSize size) {
    return size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide &&
           qint64{size.width()} * size.height() <= kMaxPicturePixels;
}

// Bitmaps are drawn opaque whatever alpha a 32-bit file carries; in a
// transparent element the colour of the bottom-left pixel is left out.
// Every pixel ends up either opaque or zero, so the result is valid as
// premultiplied data without another conversion.
QImage bitmap_image(QImage decoded, bool transparent) {
    QImage image = std::move(decoded).convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] |= 0xff000000u;
    }
    if (transparent && width > 0 && height > 0) {
        const QRgb key = image.pixel(0, height - 1);
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                if (line[x] == key) line[x] = 0;
            }
        }
    }
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

bool uses_alpha(const QImage& image) {
    if (!image.hasAlphaChannel()) return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255) return true;
        }
    }
    return false;
}

std::string size_text(QSize size) {
    return std::to_string(size.width()) + " x " + std::to_string(size.height()) + " pixels";
}

// What the decoders leave unchecked: a file that stops early.
std::optional<std::string> damage(const QByteArray& bytes, PictureKind kind) {
    switch (kind) {
        case PictureKind::Bitmap:
            return bitmap_damage(bytes);
        case PictureKind::Jpeg:
            return jpeg_damage(bytes);
        case PictureKind::Png:
            return png_damage(bytes);
        case PictureKind::Icon:
            return icon_damage(bytes);
    }
    return std::nullopt;
}

// The options that decode no more of a picture of `size` than `shown` shows.
void decode_only_shown(QImageReader& reader, QSize size, const ShownArea& shown) {
    const QSize area = shown.area;
    if (!size.isValid() || area.isEmpty()) return;
    if (shown.stretch) {
        // Only a smaller result saves anything; a small picture stays small
        // and is stretched as it is drawn.
        if (qint64{size.width()} * size.height() > qint64{area.width()} * area.height()) {
            reader.setScaledSize(area);
        }
        return;
    }
    // Centred: the offset is the difference halved toward zero, as the
    // painter places it, so the part kept is what the window shows.
    const QRect shown_part(std::max(0, (size.width() - area.width()) / 2),
                           std::max(0, (size.height() - area.height()) / 2),
                           std::min(size.width(), area.width()),
                           std::min(size.height(), area.height()));
    if (shown_part.size() != size) reader.setClipRect(shown_part);
}

// Whether the file's bytes count in the budget while it is decoded.
enum class FileBytes { Apart, Counted };

Result<QImage> decode(const std::filesystem::path& file, const Decoder& decoder, PixelBudget budget,
                      const std::optional<ShownArea>& shown, FileBytes file_bytes) {
    const qint64 max_bytes =
        file_bytes == FileBytes::Counted
            ? std::min(kMaxPictureFileBytes, 4 * (budget.limit() - budget.used()))
            : kMaxPictureFileBytes;
    const Result<QByteArray> bytes = read_picture_file(file, max_bytes);
    if (!bytes) return load_error(file, bytes.error().message);
    if (file_bytes == FileBytes::Counted) budget.take((bytes->size() + 3) / 4);
    if (auto why = damage(*bytes, decoder.kind)) return load_error(file, *why);

    // The allocation limit is the decoders' own guard; the size check below
    // turns an oversized header into a clear message before any decoding.
    QImageReader::setAllocationLimit(static_cast<int>(kMaxPicturePixels * 4 / (1024 * 1024)));
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, decoder.format);
    // The format is the one the name says: no other plugin is asked (each
    // would be loaded to answer).
    reader.setAutoDetectImageFormat(false);

    const auto refusal = [&](QSize size) -> std::optional<Error> {
        if (!within_limits(size)) {
            return load_error(
                file, "the picture is " + size_text(size) + ", more than this program accepts");
        }
        if (!budget.fits(qint64{size.width()} * size.height())) {
            return load_error(file, "the picture is " + size_text(size) + ", more than is left (" +
                                        std::to_string(budget.limit() - budget.used()) +
                                        ") of the " + std::to_string(budget.limit()) +
                                        " pixels that the skin's pictures may take together");
        }
        return std::nullopt;
    };

    const QSize size = reader.size();
    if (size.isValid()) {
        if (auto refused = refusal(size)) return *refused;
    }
    if (shown) decode_only_shown(reader, size, *shown);
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull()) {
        return load_error(file, reader.errorString().toStdString());
    }
    if (auto refused = refusal(decoded.size())) return *refused;
    return decoded;
}

}  // namespace

qint64 pixels_of(const std::optional<Picture>& picture) {
    return picture ? qint64{picture->image.width()} * picture->image.height() : 0;
}

namespace {

Result<Picture> load(const std::filesystem::path& file, bool transparent, PixelBudget& budget,
                     std::optional<ShownArea> shown, FileBytes file_bytes) {
    const std::optional<Decoder> decoder = decoder_for(file);
    if (!decoder) return load_error(file, "no decoder for this picture format");
    // A keyed bitmap is decoded whole: its key is the colour of its own corner.
    if (decoder->kind == PictureKind::Bitmap && transparent) shown.reset();
    Result<QImage> result = decode(file, *decoder, budget, shown, file_bytes);
    if (!result) return result.error();
    QImage decoded = *result;
    result = Error{};  // the pixels are `decoded`'s alone, converted in place below

    // Each conversion works on the decoded pixels in place where it can,
    // so that a large picture is not held twice.
    Picture picture;
    picture.kind = decoder->kind;
    switch (decoder->kind) {
        case PictureKind::Bitmap:
            picture.alpha_ignored = uses_alpha(decoded);
            picture.image = bitmap_image(std::move(decoded), transparent);
            break;
        case PictureKind::Jpeg:
            // No alpha and lossy colours: always drawn opaque, never keyed.
            picture.image = std::move(decoded)
                                .convertToFormat(QImage::Format_RGB32)
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            break;
        case PictureKind::Png:
        case PictureKind::Icon:
            // Their own transparency (alpha, tRNS colour, icon mask) decides.
            picture.image = std::move(decoded).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            break;
    }
    budget.take(pixels_of(picture));
    return picture;
}

}  // namespace

Result<Picture> load_picture(const std::filesystem::path& file, bool transparent,
                             PixelBudget& budget, std::optional<ShownArea> shown) {
    return load(file, transparent, budget, shown, FileBytes::Apart);
}

Result<Picture> load_picture_counting_file(const std::filesystem::path& file, bool transparent,
                                           PixelBudget& budget) {
    return load(file, transparent, budget, std::nullopt, FileBytes::Counted);
}

Result<Picture> load_picture(const std::filesystem::path& file, bool transparent) {
    PixelBudget budget;
    return load_picture(file, transparent, budget);
}

Picture placeholder_picture(bool transparent) {
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(qRgb(255, 0, 0));
    const QRgb black = qRgb(0, 0, 0);
    for (int i = 0; i < 10; ++i) {
        image.setPixel(i, 0, black);
        image.setPixel(i, 9, black);
        image.setPixel(0, i, black);
        image.setPixel(9, i, black);
    }
    return Picture{bitmap_image(image, transparent), PictureKind::Bitmap};
}

}  // namespace tamarind::skin
