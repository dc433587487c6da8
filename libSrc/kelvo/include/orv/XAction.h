#pragma once

#include <orv/XEventListener.h>
#include <orv/kelvo_export.h>

#include <QAction>
#include <QString>

#include <functional>

class QFileInfo;
class QWidget;

namespace orv {

// The action of every menu entry, hot key and window action. A trigger runs the bound function
// alone, or else doAction() followed by the listeners. With a deferral the listeners (or the
// bound function) run later on the GUI thread, never doAction(); such a run is dropped when the
// nearest owner that is no menu (or, without owner, the action) is gone by then.
class ORV_KELVO_EXPORT XAction : public QAction
{
    Q_OBJECT

public:
    using Listeners = XEventListener<std::function<void()>>;

    // No parent; the shortcut is the key code with its modifier bits.
    XAction(int key, std::function<void()> fn);
    XAction(QObject *parent, const QString &text, std::function<void()> fn);
    ~XAction() override;

    unsigned operator+=(std::function<void()> fn);
    bool operator-=(unsigned listenerId);

    int ID() const { return id; }
    void setID(int value) { id = value; }

    // An empty text removes the shortcut; a text that names no key leaves it as it was.
    XAction *setHotKey(const QString &keys);
    XAction *setHotKey(int key);
    // From any thread; the text is set on the GUI thread.
    void setString(const QString &text);
    void setWaitAsync_Milliseconds(unsigned long long ms) { waitAsyncMilliseconds = ms; }
    // Only an existing file that gives an icon changes it.
    void set_icon_file(const QFileInfo &file);
    void set_icon_file(const QString &path);
    // The parent when it is a widget, else null.
    QWidget *getActionWidgetOwner() const;
    // The name, with the key as "name {key}".
    QString toString(bool withKey) const;

    std::function<void()> fnAction;
    unsigned long long waitAsyncMilliseconds = 0;
    int id = -1;
    Listeners listeners;

protected slots:
    virtual void _doAction(bool checked);

protected:
    virtual void doAction();

private:
    void runDeferred();
};

} // namespace orv
