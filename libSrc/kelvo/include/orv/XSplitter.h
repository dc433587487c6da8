#pragma once

#include <orv/XEventListener.h>
#include <orv/XGrowable.h>
#include <orv/kelvo_export.h>

#include <QSplitter>
#include <QString>

#include <functional>

namespace orv {

class XNode;
class XPanel;

// Two or more widgets side by side (horizontal) or one above the other, with movable dividers.
// It remembers the last divider move, reports each one, and keeps its divider state in a node
// of the configuration tree.
class ORV_KELVO_EXPORT XSplitter : public QSplitter
{
    Q_OBJECT

public:
    explicit XSplitter(bool horizontal = true);
    ~XSplitter() override;

    XSplitter *set_args(Qt::Orientation orientation, XGrowable growable);
    XPanel *createPanelHorizontal();
    XPanel *createPanelVertical();
    // A new splitter, placed nowhere yet.
    static XSplitter *createSplitter(bool horizontal);
    // The position of the last divider move, -1 before any.
    int deviderPos() const { return dividerPosition; }
    void moveDevider(int pos, int index);
    bool isEmpty() const { return count() == 0; }
    QWidget *widget_first() const;
    QWidget *widget_second() const;
    // Of two panes, the one that is not widget; null, with an ERROR line, for a widget it does
    // not hold.
    QWidget *widget_the_other(QWidget *widget) const;
    bool replace(QWidget *widgetOld, QWidget *widget);
    // The divider state in the child "XSplitter" named key.
    void stateToNode(XNode *node, QString key);
    void nodeToState(const XNode *node, QString key);
    // Visits the panes and, below them, nested splitters; fn answering true ends the walk.
    virtual void walkWidgetHierarchy(unsigned depth, std::function<bool(QWidget *, unsigned)> fn,
                                     unsigned maxDepth);
    // "XSplitter, n widgets".
    virtual QString toString() const;

    XEventListener<std::function<void(int, int)>> listenerMoved;

protected:
    // Appends the widget as the last pane; answers the splitter.
    virtual QWidget *add_widget(QWidget *widget);

private:
    int dividerPosition = -1;
};

} // namespace orv
