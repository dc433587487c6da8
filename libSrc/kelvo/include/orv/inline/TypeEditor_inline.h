/*
 * Turns text into typed values and tells listeners about the result. AbstractPanel holds the
 * current value and two bounds and fires the listeners; TypeEditor puts a line edit in front of
 * it. Return in the line edit runs confirm, which lets parseField read and check the text and then
 * fires either the value or a parse error. A refused text leaves valueCurrent_ as it was. Setting
 * a value from code takes a separate path that consults no bounds.
 */
#pragma once

// The editor templates of <orv/TypeEditor.h>; instantiated once in the library for every value
// type the editors know.

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XTools.h>

#include <limits>
#include <type_traits>

namespace orv {

namespace editorDetail {

template<typename T>
struct IsGuiArray : std::false_type
{
};
template<typename E>
struct IsGuiArray<GuiArray<E>> : std::true_type
{
};

template<typename T>
T lowest()
{
    // lowest() and not min(): for floating types min() is the smallest positive normal number and
    // would shut out zero and every negative value.
    if constexpr (std::is_arithmetic_v<T>)
        return std::numeric_limits<T>::lowest();
    else if constexpr (std::is_same_v<T, QColor>)
        return QColor(Qt::black);
    else
        return T();
}

template<typename T>
T highest()
{
    // Types other than numbers and colours get T() both here and in lowest(), so their default
    // bounds are equal. parseField compares bounds only for arithmetic types and reads them as
    // lengths for QString.
    if constexpr (std::is_arithmetic_v<T>)
        return std::numeric_limits<T>::max();
    else if constexpr (std::is_same_v<T, QColor>)
        return QColor(QStringLiteral("#ffffff"));
    else
        return T();
}

// The value as toString shows it.
template<typename T>
QString info(const T &value)
{
    if constexpr (std::is_same_v<T, QColor>)
        return XTools::colorAsString(value);
    else if constexpr (std::is_same_v<T, QFont>)
        return XTools::fontAsString(value);
    else if constexpr (IsGuiArray<T>::value)
        return value.toString();
    else
        return editorValueToString(value);
}

} // namespace editorDetail

// ---------------------------------------------------------------- AbstractPanel

template<typename T>
AbstractPanel<T>::AbstractPanel(bool vertical)
    : AbstractEditor(vertical)
    , valueCurrent_()
    , valueMin_(editorDetail::lowest<T>())
    , valueMax_(editorDetail::highest<T>())
{ }

template<typename T>
AbstractPanel<T>::~AbstractPanel() = default;

template<typename T>
QString AbstractPanel<T>::valueCurrentAsXMLString() const
{
    return valueCurrentAsString();
}

template<typename T>
QString AbstractPanel<T>::valueCurrentAsString() const
{
    return editorValueToString(valueCurrent_);
}

// Empty text stands for T{}, so it sets a number to 0; text that cannot be read changes nothing.
template<typename T>
void AbstractPanel<T>::setStringCurrent(QString text)
{
    T value {};
    if (!text.isEmpty() && !editorValueFromString(text, value))
        return;
    setValueCurrent(value);
}

// Empty text gives T{}, not the type's lowest value: on an int editor it makes the lower bound 0,
// and -5 is then refused.
template<typename T>
void AbstractPanel<T>::setStringMin(QString text)
{
    T value {};
    if (!text.isEmpty() && !editorValueFromString(text, value))
        return;
    valueMin_ = value;
}

template<typename T>
void AbstractPanel<T>::setStringMax(QString text)
{
    T value {};
    if (!text.isEmpty() && !editorValueFromString(text, value))
        return;
    valueMax_ = value;
}

template<typename T>
XLabel *AbstractPanel<T>::insertLabel(const QString &text, int minWidth, int alignment)
{
    return insertLabelInFront("AbstractPanel", text, minWidth, alignment);
}

template<typename T>
QString AbstractPanel<T>::getType() const
{
    return editorTypeName<T>();
}

template<typename T>
void AbstractPanel<T>::setValueCurrent(const T &value)
{
    valueCurrent_ = value;
}

template<typename T>
void AbstractPanel<T>::showInfo(unsigned int indent)
{
    Logger::logFormatted<TEST>(indent, toString());
}

// Both listener lists are served from valueCurrent_, so it must be set before this call. The value
// listeners run first, the text listeners after them.
template<typename T>
void AbstractPanel<T>::fireAccept()
{
    listenerValue.fire(valueCurrent_);
    listenerAccept.fire(valueCurrentAsString());
}

template<typename T>
void AbstractPanel<T>::fireParseError()
{
    listenerParseError.fire();
}

template<typename T>
QString AbstractPanel<T>::toString() const
{
    return QStringLiteral("AbstractPanel<") + getType() + QStringLiteral(">, valueCurrent:")
        + editorDetail::info(valueCurrent_);
}

// ---------------------------------------------------------------- smartParse

template<typename T>
bool smartParse(XLineEdit *lineEdit, T &value)
{
    // The qualified call reads the text through QLineEdit itself, whatever XLineEdit may declare
    // under the same name.
    const QString text = lineEdit->QLineEdit::text();
    // Parsed into a local first, so the caller's value keeps its old content when the text is
    // unreadable.
    T read {};
    if (!editorValueFromString(text, read)) {
        Logger::logFormatted<WARNING>("::smartParse<$>, parsing problems with: '$'",
                                      editorTypeName<T>(), text);
        return false;
    }
    value = read;
    return true;
}

// ---------------------------------------------------------------- TypeEditor

template<typename T>
TypeEditor<T>::TypeEditor()
    : AbstractPanel<T>(false)
{
    ed = this->add(new XLineEdit(QString(), QString()));
    // Passing this as context ends the connection together with the editor.
    QObject::connect(ed, &QLineEdit::returnPressed, this, [this] { confirm(); });
    // The line edit's own shortcuts are off, so the window's keys reach the window.
    ed->setShortcutsDisabled(true);
}

template<typename T>
TypeEditor<T>::~TypeEditor() = default;

template<typename T>
void TypeEditor<T>::confirm()
{
    if (!parseField()) {
        this->fireParseError();
        return;
    }
    // parseField has stored the value by now, so listeners that ask the editor see the new one.
    // Focus moves on only after an accepted value; a refused one leaves the user in the field.
    this->fireAccept();
    if (this->isFlagFocusNextChild())
        this->focusNextChild();
}

template<typename T>
bool TypeEditor<T>::parseField()
{
    // Both bounds are inclusive. With bounds 0 and 10 the text 12 parses, fails read <= valueMax_,
    // and the method returns false with the old value kept.
    if constexpr (std::is_arithmetic_v<T>) {
        const QString text = ed->text();
        T read {};
        // Empty text is refused here, unlike in setStringCurrent, where it means T{}.
        if (text.isEmpty() || !editorValueFromString(text, read)) {
            Logger::logFormatted<WARNING>("TypeEditor::parse, std, parsing problems with: '$'",
                                          text);
            return false;
        }
        // Written so that a NaN counts as out of range.
        if (!(read >= this->valueMin_ && read <= this->valueMax_)) {
            Logger::logFormatted<WARNING>(
                "TypeEditor::parse, parsed ok, object:$, but out of range => get_min:$, get_max:$",
                editorValueToString(read), editorValueToString(this->valueMin_),
                editorValueToString(this->valueMax_));
            return false;
        }
        this->valueCurrent_ = read;
        return true;
    } else if constexpr (std::is_same_v<T, QString>) {
        // For strings the bounds are lengths written as decimal text. A lower bound of "3" refuses
        // "ab", whose size is 2. A bound that is no number, such as the default empty one, leaves
        // ok false and sets no limit. size() counts UTF-16 units.
        const QString text = ed->text();
        bool ok = false;
        const int shortest = this->valueMin_.toInt(&ok, 10);
        if (ok && text.size() < shortest)
            return false;
        const int longest = this->valueMax_.toInt(&ok, 10);
        if (ok && text.size() > longest)
            return false;
        // The object name feeds the check, so renaming an editor called "name" changes the flag
        // passed here.
        if (!this->parseStringGeneral(text, this->objectName() == QLatin1String("name")))
            return false;
        this->valueCurrent_ = text;
        return true;
    } else {
        // These types have no range check; smartParse writes valueCurrent_ only after a successful
        // read.
        return smartParse(ed, this->valueCurrent_);
    }
}

template<typename T>
XLineEdit *TypeEditor<T>::getLineEditor()
{
    return ed;
}

template<typename T>
void TypeEditor<T>::setFocus()
{
    if (!ed)
        nullPointerHandling("libSrc/kelvo/include/orv/inline/TypeEditor_inline", __LINE__,
                            QStringLiteral("ed == NULL"));
    ed->setFocus(Qt::OtherFocusReason);
}

template<typename T>
void TypeEditor<T>::setToolTip(const QString &text)
{
    ed->setToolTip(text);
}

template<typename T>
void TypeEditor<T>::setReadOnly(bool flag)
{
    ed->setReadOnly(flag);
}

// Keeps the stored value and the shown text in step. A value outside the bounds is taken as it is
// and is refused only when the user confirms it.
template<typename T>
void TypeEditor<T>::setValueCurrent(const T &value)
{
    this->valueCurrent_ = value;
    ed->setString(editorValueToString(value));
}

// One instance of each template lives in the library.
#define ORV_EDITOR_VALUE_TYPES(X) \
    X(short) \
    X(unsigned short) \
    X(int) \
    X(unsigned int) \
    X(long long) \
    X(unsigned long long) \
    X(float) \
    X(double) \
    X(QString) \
    X(String64) \
    X(QMargins) \
    X(QPoint) \
    X(QPointF) \
    X(QRect) \
    X(QRectF) \
    X(QSize) \
    X(QSizeF) \
    X(Vector2) \
    X(Vector3) \
    X(Vector4) \
    X(GuiArray<int>) \
    X(GuiArray<unsigned int>) \
    X(GuiArray<long long>) \
    X(GuiArray<unsigned long long>) \
    X(GuiArray<float>) \
    X(GuiArray<double>)

// These types get an AbstractPanel instance but no TypeEditor.
#define ORV_EDITOR_PANEL_ONLY_TYPES(X) \
    X(bool) \
    X(QColor) \
    X(QFont) \
    X(QTimeZone) \
    X(StringEnum)

#ifndef ORV_EDITOR_INSTANTIATE
// The extern declarations keep including sources from instantiating the templates again. The
// source that makes the instances has to define ORV_EDITOR_INSTANTIATE before it includes this
// header.
#define ORV_EXTERN_PANEL(T) extern template class ORV_KELVO_EXPORT AbstractPanel<T>;
// AbstractPanel is covered here as the base of TypeEditor, so a type belongs in only one of the
// two lists.
#define ORV_EXTERN_EDITOR(T) \
    extern template class ORV_KELVO_EXPORT AbstractPanel<T>; \
    extern template class ORV_KELVO_EXPORT TypeEditor<T>;
ORV_EDITOR_VALUE_TYPES(ORV_EXTERN_EDITOR)
ORV_EDITOR_PANEL_ONLY_TYPES(ORV_EXTERN_PANEL)
#undef ORV_EXTERN_PANEL
#undef ORV_EXTERN_EDITOR
#endif

} // namespace orv
