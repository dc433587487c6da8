#pragma once

#include <orv/XDialog.h>

namespace orv {
class XButton;
class XLineEdit;
} // namespace orv

namespace orvFinder {

// Asks for the code of a new language: lower-case letters only.
class DiaAddLang : public orv::XDialog
{
    Q_OBJECT

public:
    explicit DiaAddLang(QWidget *parent);
    ~DiaAddLang() override;

    // The trimmed code; empty unless accepted.
    QString code() const;
    // Lower-case letters only (an empty code passes).
    static bool is_valid_code(const QString &code);

    orv::XLineEdit *editCode = nullptr;
    orv::XButton *buttonOk = nullptr;
    orv::XButton *buttonCancel = nullptr;
};

} // namespace orvFinder
