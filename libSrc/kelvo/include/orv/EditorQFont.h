#pragma once

#include <orv/TypeEditor.h>
#include <orv/kelvo_export.h>

#include <QFont>

namespace orv {

class XButton;
class XLabel;
class XLineEdit;

// A font: a button that opens the font chooser with a live preview, the font's text in a line
// edit (Return reads it) and a sample drawn in the font. It never fires accept itself; its
// owner reads the value.
class ORV_KELVO_EXPORT EditorQFont : public AbstractPanel<QFont>
{
    Q_OBJECT

public:
    static const char *const nameEdFont;
    static const char *const nameFontLabel;
    static const char *const sampleText;

    EditorQFont();
    ~EditorQFont() override;

    bool parseField() override;
    void setFocus() override;
    void setToolTip(const QString &text) override;
    void setValueCurrent(const QFont &font) override;

    // Opens the font chooser; a cancel goes back to the font the editor had before.
    void chooseFont();

private:
    XButton *button = nullptr;
    XLineEdit *edFont = nullptr;
    XLabel *fontLabel = nullptr;
};

} // namespace orv
