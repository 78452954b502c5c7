#pragma once

// The icon as a Windows .ico file: one entry per picture, the smaller ones
// as 32-bit bitmaps with their transparency mask (what every part of the
// Windows shell reads), 256 pixels and more as PNG (what Windows expects at
// that size and what keeps the file small).

#include <QByteArray>
#include <QImage>
#include <QList>

namespace tamarind::icongen {

// Square pictures of 1 to 256 pixels; an empty array if one is not.
QByteArray ico_file(const QList<QImage>& pictures);

}  // namespace tamarind::icongen
