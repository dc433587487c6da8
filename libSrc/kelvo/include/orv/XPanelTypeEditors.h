#pragma once

#include <orv/XPanel.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QFont>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <vector>

namespace orv {

class AbstractEditor;
class Attr;
class EditorBool;
class EditorCombo;
class EditorQColor;
class EditorQFont;
class EditorQTimeZone;
class EditorString64;
class EditorStringEnum;
class EditorUserDefined;
class String64;
class StringEnum;
class XNode;

// A form of typed editors, one per attribute description of a type description, with lines
// between them where the description puts a "Separator". Its editors are its direct children
// that are editors, in layout order.
class ORV_KELVO_EXPORT XPanelTypeEditors : public XPanel
{
    Q_OBJECT

public:
    explicit XPanelTypeEditors(bool vertical);
    ~XPanelTypeEditors() override;

    // Only editors made afterwards get the new flag.
    virtual void setFlagFocusNextChild(bool flag);
    virtual bool isFlagFocusNextChild() const;
    // Parses the editors in order; the first that fails is logged, flashed red, focused and
    // ends the walk with false.
    virtual bool parseAll();

    // Adds the editors and lines of the description, filled from data when it has the
    // attribute; data may be null.
    void fromXML(const XNode *nDescription, XNode *nodeSelected);
    // Refills the editors of the described attributes that data holds.
    void updateContents(const XNode *nDescription, XNode *nodeSelected);

    std::vector<AbstractEditor *> getEditors() const;
    AbstractEditor *getEditorByName(const QString &name) const;
    bool hasEditorByName(const QString &name) const;
    // Every first-child label gets the width of the longest plus addDist, right-aligned; with
    // insertMissing an editor without one first gets its type as label.
    void adjustLabels(unsigned addDist, bool insertMissing);
    void adjustPanelMargins(int left, int top, int right, int bottom);
    void setMinWidthLabels(unsigned width);
    bool isFlagAutoLabel() const { return flagAutoLabel; }
    void setFlagAutoLabel(bool flag) { flagAutoLabel = flag; }

    // Each adds its editor, sets the value and hands on the focus-next-child flag.
    EditorBool *createEditorBool(bool value);
    EditorCombo *createEditorCombo(const int &index);
    EditorQColor *createEditorQColor(const QColor &color);
    EditorQFont *createEditorQFont(const QFont &font);
    EditorQTimeZone *createEditorQTimeZone(const QTimeZone &zone);
    EditorString64 *createEditorString64(const String64 &value);
    EditorStringEnum *createEditorStringEnum(const StringEnum &value);
    EditorStringEnum *createEditorStringEnum(const std::vector<QString> &items);
    EditorStringEnum *createEditorStringEnum(const QString &text);
    // The widget is the one the description names; the editor keeps nothing of it.
    EditorUserDefined *createEditorUserDefined(QWidget *widget);

    // Called for each editor whose description has the attribute "ext".
    std::function<void(AbstractEditor *, const Attr *)> functionEditorExtension;
    // Called for each program-defined editor made.
    std::function<void(EditorUserDefined *, const Attr *)> functionUserDefined;

    // Adds the editor, sets its value and hands on the focus-next-child flag.
    template<typename E, typename V>
    E *addEditor(E *editor, const V &value);

private:
    bool flagAutoLabel = false;
    bool flagFocusNextChild = true;
};

template<typename E, typename V>
E *XPanelTypeEditors::addEditor(E *editor, const V &value)
{
    add(editor);
    editor->setValueCurrent(value);
    editor->setFlagFocusNextChild(isFlagFocusNextChild());
    return editor;
}

} // namespace orv
