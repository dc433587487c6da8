/*
 * The common base of the value editors: a panel with delayed focus, a check for names and a way to
 * put a label in front of the field. setFocus and setReadOnly have empty bodies here, and
 * setFocusMS does nothing more than call setFocus after the delay.
 */
#include <orv/AbstractEditor.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XLabel.h>

#include <QBoxLayout>
#include <QTimer>

#include <climits>

namespace orv {

AbstractEditor::AbstractEditor(bool vertical)
    : XPanel(vertical)
{ }

AbstractEditor::~AbstractEditor() = default;

void AbstractEditor::setFlagFocusNextChild(bool flag)
{
    flagFocusNextChild = flag;
}

bool AbstractEditor::isFlagFocusNextChild() const
{
    return flagFocusNextChild;
}

XLineEdit *AbstractEditor::getLineEditor()
{
    // Callers have to expect null, since the base has no line editor.
    return nullptr;
}

void AbstractEditor::setFocus() { }

void AbstractEditor::setFocusMS(unsigned long long ms)
{
    // The timer takes an int, so a longer delay is cut to INT_MAX: 3000000000 becomes 2147483647
    // and not a negative number.
    const int delay = int(std::min<unsigned long long>(ms, INT_MAX));
    // Bound to the editor: a timer of a destroyed editor never fires.
    QTimer::singleShot(delay, this, [this] { setFocus(); });
}

void AbstractEditor::setReadOnly(bool) { }

void AbstractEditor::setMinWidthLabel(int width)
{
    for (int i = 0; i < countChildren(); ++i) {
        // Only the first label gets the width; labels after it stay as they are.
        if (auto *label = qobject_cast<XLabel *>(widgetAt(i))) {
            label->setMinimumWidth(width);
            return;
        }
    }
}

bool AbstractEditor::parseStringGeneral(const QString &name, bool check) const
{
    // With check off any name passes, even an empty one.
    if (!check)
        return true;
    // A name needs two characters, and a shorter one fails without a log entry.
    if (name.size() < 2)
        return false;
    // isLetter accepts letters of any script, but the loop below then refuses those outside A to
    // Z. So ab-1 passes, while 1ab already fails here.
    if (!name.at(0).isLetter()) {
        Logger::logFormatted<WARNING>(
            "AbstractEditor::parseStringGeneral, name must start_global with a letter ! - '$' not "
            "allowed",
            QString(name.at(0)));
        return false;
    }
    for (const QChar c : name) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')
            || u == '-' || u == '_';
        if (!ok) {
            Logger::logFormatted<WARNING>(
                "AbstractEditor::parseStringGeneral, name, char '$' not allowed !", QString(c));
            return false;
        }
    }
    return true;
}

XLabel *AbstractEditor::insertLabelInFront(const char *logPrefix, const QString &text, int minWidth,
                                           int alignment)
{
    auto *label = new XLabel(text, QString());
    if (minWidth > 0)
        label->setMinimumWidth(minWidth);
    // The label has no parent yet, so it is deleted first: it would leak if the call below does
    // not come back.
    if (!lay) {
        delete label;
        nullPointerHandling("libSrc/kelvo/include/orv/inline/TypeEditor_inline", 111,
                            QStringLiteral("lay == NULL"));
    }
    if (lay->indexOf(label) >= 0)
        Logger::logFormatted<DEBUG>("$::insertLabel, w already in container",
                                    QString::fromLatin1(logPrefix));
    // Only a box layout can insert at a position. Any other layout gets the label at its end.
    if (auto *box = qobject_cast<QBoxLayout *>(lay))
        box->insertWidget(0, label);
    else
        lay->addWidget(label);
    label->setAlignment(Qt::Alignment(alignment));
    listenerChanged.fire();
    return label;
}

} // namespace orv
