#pragma once

// The about dialog: a picture and a few facts about this program and its
// project, with two links that open documents shipped beside the program.
// Created hidden at start; "About..." shows it modelessly, and Esc, its
// close box or a followed link only hide it again. Its picture and texts
// are made when it first shows.

#include <QWidget>

class QKeyEvent;

namespace tamarind::shell {

class Documents;

class AboutForm final : public QWidget {
public:
    // The links open `documents`, which must outlive the dialog.
    explicit AboutForm(const Documents& documents, QWidget* parent = nullptr);

    // Shows the dialog, or brings it to the front when it is already open.
    // It opens centred the first time and afterwards where it was last.
    void show_about();

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build_contents();
    void FormCreate();
    void FormKeyDown(int key);
    void la_website_2Click();
    void la_email_2Click();

    const Documents& m_documents;
    bool m_built = false;
};

}  // namespace tamarind::shell
