#include <orv/BaseGuiString.h>

#include <orv/GuiThread.h>

#include <QObject>
#include <QPointer>

namespace orv {

BaseGuiString::~BaseGuiString() = default;

void BaseGuiString::setString(const QString &text)
{
    // Widgets are QObjects: a guard tells whether this one still exists when the call runs.
    QObject *object = dynamic_cast<QObject *>(this);
    QPointer<QObject> guard(object);
    qt::run_in_Gui_Thread(
        [this, object, guard, text] {
            if (object && !guard)
                return;
            set_string(text);
        },
        0);
}

} // namespace orv
