/*
 * Extends QAction with a bound function, a list of listeners, an overridable doAction() and an
 * optional delay. Both constructors connect triggered to _doAction(), which picks one way: the
 * deferred run when a delay is set, else the bound function alone, else doAction() followed by the
 * listeners. Shortcut and icon setters keep the present value when the new one is unusable.
 */
#include <orv/XAction.h>

#include <orv/FileTools.h>
#include <orv/GuiThread.h>
#include <orv/Logger.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <vector>

namespace orv {

// Made without a parent, so getActionWidgetOwner() gives null until one is set, and whoever
// creates the action has to see to its deletion.
XAction::XAction(int key, std::function<void()> fn)
    : QAction(nullptr)
    , fnAction(std::move(fn))
{
    setShortcut(QKeySequence(key));
    connect(this, &QAction::triggered, this, &XAction::_doAction);
}

XAction::XAction(QObject *parent, const QString &text, std::function<void()> fn)
    : QAction(text, parent)
    , fnAction(std::move(fn))
{
    connect(this, &QAction::triggered, this, &XAction::_doAction);
}

XAction::~XAction() = default;

// Returns the id that operator-= needs to remove this listener again.
unsigned XAction::operator+=(std::function<void()> fn)
{
    return listeners.add(std::move(fn));
}

bool XAction::operator-=(unsigned listenerId)
{
    return listeners -= listenerId;
}

// An empty string clears the shortcut, while text Qt cannot read leaves the old one in place and
// logs a warning.
XAction *XAction::setHotKey(const QString &keys)
{
    if (keys.isEmpty()) {
        setShortcut(QKeySequence());
        return this;
    }
    const QKeySequence sequence(keys, QKeySequence::NativeText);
    bool known = !sequence.isEmpty();
    // Each key of the sequence is tested without its modifiers, since Ctrl with an unreadable key
    // would not equal Key_unknown as a whole. For Ctrl+S the mask leaves Key_S, which passes.
    for (int i = 0; known && i < sequence.count(); ++i)
        known = (sequence[i] & ~Qt::KeyboardModifierMask) != Qt::Key_unknown;
    if (!known) {
        Logger::logFormatted<WARNING>("XAction::setHotKey, '$' is no key sequence, '$' keeps $",
                                      keys, objectName(),
                                      shortcut().toString(QKeySequence::PortableText));
        return this;
    }
    setShortcut(sequence);
    return this;
}

XAction *XAction::setHotKey(int key)
{
    setShortcut(QKeySequence(key));
    return this;
}

// May be called off the GUI thread: the text is set there later, and the guard drops the call when
// the action has been deleted by then.
void XAction::setString(const QString &text)
{
    QPointer<XAction> guard(this);
    qt::run_in_Gui_Thread(
        [guard, text] {
            if (guard)
                guard->setText(text);
        },
        0);
}

void XAction::set_icon_file(const QFileInfo &file)
{
    set_icon_file(file.absoluteFilePath());
}

void XAction::set_icon_file(const QString &path)
{
    if (!fileExists(path))
        return;
    const QIcon icon(path);
    if (!icon.isNull())
        setIcon(icon);
}

// Null when there is no parent or the parent is no widget.
QWidget *XAction::getActionWidgetOwner() const
{
    return qobject_cast<QWidget *>(parent());
}

// With the key, an action named orv.tools.stats on Ctrl+P gives "orv.tools.stats {Ctrl+P}";
// without a shortcut the braces stay empty.
QString XAction::toString(bool withKey) const
{
    const QString name = objectName();
    if (!withKey)
        return name;
    return name + QStringLiteral(" {") + shortcut().toString(QKeySequence::PortableText)
        + QLatin1Char('}');
}

void XAction::_doAction(bool checked)
{
    Q_UNUSED(checked)
    if (waitAsyncMilliseconds > 0) {
        runDeferred();
        return;
    }
    if (fnAction) {
        fnAction();
        return;
    }
    // The listeners run after the override, so they see its effect. The action has to outlive
    // doAction(), because its listener list is read afterwards.
    doAction();
    listeners.fire();
}

void XAction::doAction() { }

void XAction::runDeferred()
{
    // Function and listeners are copied now, so the delayed run does not depend on the action
    // still existing or on later changes to its list.
    std::vector<std::function<void()>> copies = listeners.snapshot();
    std::function<void()> bound = fnAction;
    // Listeners capture the windows they work on, so the run ends with the nearest owner that
    // is no menu: an entry of a sub-menu belongs to the popup above it, which is gone by the
    // time the delay is over. An action without owner bounds the run itself.
    QObject *context = this;
    for (QObject *owner = parent(); owner; owner = owner->parent()) {
        context = owner;
        if (!qobject_cast<QMenu *>(owner))
            break;
    }
    // Reached with a menu when the whole parent chain consists of menus; the application object
    // then bounds the run.
    if (qobject_cast<QMenu *>(context))
        context = QCoreApplication::instance();
    // The timer takes an int, so a longer delay is capped: 3000000000 becomes 2147483647 ms.
    const int delay = int(std::min<unsigned long long>(waitAsyncMilliseconds, INT_MAX));
    // Qt drops the call when the context object is destroyed before the time is up.
    QTimer::singleShot(delay, context, [copies = std::move(copies), bound = std::move(bound)] {
        if (bound) {
            bound();
            return;
        }
        for (const auto &fn : copies) {
            if (fn)
                fn();
        }
    });
}

} // namespace orv
