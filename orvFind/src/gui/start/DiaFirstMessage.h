#pragma once

#include <orv/XButtonGroupTyped.h>
#include <orv/XDialog.h>

#include <QString>

#include <utility>

namespace orv {
class XBrowser;
class XNode;
} // namespace orv

namespace orvFinder {

// The language of the first-start message.
enum DaLang : int { DaLangEnglish = 0, DaLangGerman = 1, DaLangRussian = 2 };

// The hint shown at each start until the user saves a choice; it also asks for the language of
// the user interface.
class DiaFirstMessage : public orv::XDialog
{
    Q_OBJECT

public:
    // How the dialog ended.
    enum Result : int { CANCEL = 0, OK = 1, OK_SAVE = 2 };

    explicit DiaFirstMessage(QWidget *parent = nullptr);
    ~DiaFirstMessage() override;

    // The language code ("en", "de", "ru") and the result; ("", CANCEL) when closed without a
    // button.
    static std::pair<QString, int> run(QWidget *parent = nullptr);
    // The start-up's part: shows the dialog while the root's "flagSeeIniMessage" holds (default
    // true), takes the chosen language and, on "OK + save", stores it and ends the showing.
    static void show_at_start(orv::XNode *root);
    // The language code of lang.
    static QString code_of(DaLang lang);

    // Builds the widgets and gives the title.
    void setup();
    void on_lang(DaLang value);

    // The language in use when the dialog is built, then the one clicked.
    DaLang lang = DaLangEnglish;
    int result = CANCEL;
    orv::XBrowser *browser = nullptr;
    // Owned by the button row, its Qt parent.
    orv::XButtonGroupTyped<DaLang> *group = nullptr;
};

} // namespace orvFinder
