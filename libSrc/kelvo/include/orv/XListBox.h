#pragma once

#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QList>
#include <QListWidget>
#include <QMutex>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class QEvent;

namespace orv {

// A list of text items with check boxes whose every item event reaches a listener list; strings
// may be added from any thread.
class ORV_KELVO_EXPORT XListBox : public QListWidget, public XEventPropagation<XListBox>
{
    Q_OBJECT

public:
    XListBox();
    ~XListBox() override;

    // A checkable, enabled item at the end; the third argument is not used.
    QListWidgetItem *createListItem(const QString &text, const QString &iconPath, bool third,
                                    bool checked);
    // From any thread: the string joins the list on the GUI thread, with others waiting then.
    void addStringItemThreadSafe(const QString &text);
    QList<QListWidgetItem *> all_Items();
    QList<QListWidgetItem *> all_Items() const;
    // Switches the four text lists and the item lists but activated.
    void enableListeners(bool on);
    void setItemsAllChecked(bool checked, bool withListeners);
    void showInLogger(unsigned indent) const;

    XEventListener<std::function<void(const QString &)>> listenerDoubleClickedText;
    XEventListener<std::function<void(const QString &)>> listenerClickedText;
    XEventListener<std::function<void(const QString &)>> listenerPressedText;
    XEventListener<std::function<void(const QString &)>> listenerEnteredText;
    XEventListener<std::function<void(QListWidgetItem *)>> listenerItemChanged;
    XEventListener<std::function<void(QListWidgetItem *)>> listenerItemClicked;
    XEventListener<std::function<void(QListWidgetItem *)>> listenerItemDoubleClicked;
    XEventListener<std::function<void(QListWidgetItem *)>> listenerItemPressed;
    XEventListener<std::function<void(QListWidgetItem *)>> listenerItemEntered;
    XEventListener<std::function<void(QListWidgetItem *)>> listenerItemActivated;
    XEventListener<std::function<void(const QPoint &)>> listenerContextMenu;
    XEventListener<std::function<void(int)>> listenerCurrentRowChanged;

    XAtomic<bool> atomicFlagBlockMouse {false};
    XAtomic<bool> atomicFlagBlockKeys {false};

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void onCurrentRowChanged(int row);

    QList<QString> pending;
    QMutex mutex;
    std::vector<AbstractXEventListener *> switchable;
};

} // namespace orv
