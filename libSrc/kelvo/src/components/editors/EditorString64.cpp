/*
 * Edits a String64 in a text field. Each change of the text is stored with fromString and
 * announced with fireAccept, so the value follows the typing. For XML the value leaves as
 * getString64, while the field shows toString.
 */
#include <orv/EditorString64.h>

#include <orv/FailureChecks.h>
#include <orv/XTextEdit.h>

namespace orv {

EditorString64::EditorString64()
    : AbstractPanel<String64>(false)
{
    ed = add(new XTextEdit(QString(), QString()));
    connect(ed, &QTextEdit::textChanged, this, [this] {
        valueCurrent_.fromString(ed->toPlainText());
        fireAccept();
    });
}

EditorString64::~EditorString64() = default;

bool EditorString64::parseField()
{
    valueCurrent_.fromString(ed->toPlainText());
    return true;
}

QString EditorString64::valueCurrentAsXMLString() const
{
    return valueCurrent_.getString64();
}

void EditorString64::setFocus()
{
    if (!ed)
        nullPointerHandling("EditorString64", __LINE__, QStringLiteral("ed == NULL"));
    ed->setFocus(Qt::OtherFocusReason);
}

void EditorString64::setToolTip(const QString &text)
{
    ed->setToolTip(text);
}

void EditorString64::setReadOnly(bool flag)
{
    ed->setReadOnly(flag);
}

void EditorString64::setValueCurrent(const String64 &value)
{
    valueCurrent_ = value;
    // Showing a value tells nobody.
    const QSignalBlocker quiet(ed);
    // setPlainText emits textChanged as typing does; without the blocker the listener would store
    // the value again and call fireAccept.
    ed->setPlainText(value.toString());
}

} // namespace orv
