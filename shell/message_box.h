#pragma once

// The error message box with one "OK" button. The application shows it with
// a real dialog; tests record what would have been shown.

#include <string>

namespace tamarind::shell {

class ErrorMessageBox {
public:
    virtual ~ErrorMessageBox() = default;

    // Shows `text` and returns once the user has dismissed it.
    virtual void show_error(const std::string& text) = 0;
};

}  // namespace tamarind::shell
