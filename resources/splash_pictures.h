#pragma once

// The start-up dialog's five pictures, drawn in code. Every function needs
// a QGuiApplication (the pictures print text).

#include <QByteArray>
#include <QImage>

namespace tamarind::resources {

// 460 x 420: dark blue title band, mid-blue band behind the box picture,
// white middle, dark blue band behind the check box.
QImage splash_background();

// The box picture as stored: a JPEG file's bytes (200 x 115), a small box
// with our handheld's face on its front.
QByteArray splash_box_picture_jpeg();

// 107 x 30 each.
QImage splash_play_button();
QImage splash_play_button_greyed();
QImage splash_donation_button();

// All five as the dialog shows them, the box picture decoded from its JPEG.
// Safe on any thread while the QGuiApplication exists; the box is drawn on
// a second thread meanwhile.
struct SplashPictures {
    QImage background;
    QImage box;
    QImage play;
    QImage play_greyed;
    QImage donation;
};
SplashPictures draw_splash_pictures();

}  // namespace tamarind::resources
