// The main() of the widget tests: the application must exist before any
// widget and go before the program's static objects do, so it lives here
// rather than in a static of the tests.

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
