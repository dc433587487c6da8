/*
 * Edits a font as a line of text, with a button for the font dialog and a label that shows a
 * sample. Return in the text field and the dialog both end in setValueCurrent, which keeps value,
 * sample and text in step. Typed text is therefore rewritten in the standard form: "Arial, 12,1,0"
 * becomes "Arial,12,true,false".
 */
#include <orv/EditorQFont.h>

#include <orv/DialogProviders.h>
#include <orv/FailureChecks.h>
#include <orv/XButton.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>

#include <QIcon>

namespace orv {

const char *const EditorQFont::nameEdFont = "edFont";
const char *const EditorQFont::nameFontLabel = "fontLabel";
const char *const EditorQFont::sampleText = "ABC..gjy..\u00e4\u00f6\u00fc";

EditorQFont::EditorQFont()
    : AbstractPanel<QFont>(false)
{
    button = add(new XButton(QString(), QString()));
    button->setIcon(QIcon(QStringLiteral(":/res/icons/font-tt16.png")));
    edFont = add(new XLineEdit(QString(), QString()));
    edFont->setObjectName(QLatin1String(nameEdFont));
    fontLabel = add(new XLabel(QString::fromUtf8(sampleText), QString()));
    fontLabel->setObjectName(QLatin1String(nameFontLabel));

    button->listenerClick += [this] {
        chooseFont();
    };
    connect(edFont, &QLineEdit::returnPressed, this, [this] {
        // parseType can fill its font even when it returns false, so it gets a local one and a
        // refused text changes nothing.
        QFont font;
        if (parseType(edFont->text(), font))
            setValueCurrent(font);
    });
}

EditorQFont::~EditorQFont() = default;

bool EditorQFont::parseField()
{
    return true;
}

void EditorQFont::setFocus()
{
    edFont->setFocus(Qt::OtherFocusReason);
}

void EditorQFont::setToolTip(const QString &text)
{
    edFont->setToolTip(text);
}

void EditorQFont::setValueCurrent(const QFont &font)
{
    valueCurrent_ = font;
    fontLabel->setFont(font);
    edFont->setString(editorValueToString(font));
}

void EditorQFont::chooseFont()
{
    // Copied before the dialog opens, because the callback overwrites valueCurrent_ while the user
    // tries fonts; a cancelled dialog puts this copy back.
    const QFont before = valueCurrent_;
    QFont chosen;
    const bool ok = DialogProviders::getFont(
        this, valueCurrent_, [this](const QFont &font) { setValueCurrent(font); }, chosen);
    setValueCurrent(ok ? chosen : before);
}

} // namespace orv
