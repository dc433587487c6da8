#pragma once

#include <orv/XNode.h>
#include <orv/kelvo_export.h>

#include <QString>

class QWidget;

namespace orv {

class Attr;

// A type description built in code: attribute descriptions, separators and program-defined
// entries; "autoLabel" is on.
class ORV_KELVO_EXPORT XTypeInfo : public XNode
{
public:
    XTypeInfo();
    ~XTypeInfo() override;

    // A "Separator" child.
    XNode *createSeparator();
    // An "Attr" child of type "userDefined". The widget is kept in the process's table of
    // program widgets; "_pointer_x_" holds the number under which it stands there. Null when
    // the description holds that name already.
    Attr *createUserDefined(QWidget *widget, const QString &name, const QString &label,
                            const QString &toolTip);

    // The widget kept under the number of a "_pointer_x_" text; null for an unknown number, a
    // widget that is gone or a text that is no number.
    static QWidget *userDefinedWidget(const QString &number);
};

} // namespace orv
