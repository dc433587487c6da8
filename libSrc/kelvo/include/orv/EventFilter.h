#pragma once

#include <orv/kelvo_export.h>

#include <orv/XAtomic.h>
#include <orv/XEventListener.h>

#include <QObject>
#include <QString>

#include <functional>
#include <set>
#include <unordered_set>
#include <vector>

class QEvent;
class QMouseEvent;

namespace orv {

class XNode;

// What the event filter writes to the log: a flag word and a white or black list of Qt event
// types. Stored as a base64 value tree in the attribute "base64" of a node.
struct ORV_KELVO_EXPORT XFilterQEvents
{
    enum DEBUG_OUTPUT { OUTPUT_NONE = 0, OUTPUT_DEBUG = 2, OUTPUT_TREE = 4 };

    XFilterQEvents() = default;
    XFilterQEvents(const XFilterQEvents &other);
    XFilterQEvents(XFilterQEvents &&other) noexcept;
    XFilterQEvents &operator=(const XFilterQEvents &other);
    XFilterQEvents &operator=(XFilterQEvents &&other) noexcept;

    bool isEnabled() const { return debugOutput.load() > 0; }
    bool isDebug() const { return (debugOutput.load() & OUTPUT_DEBUG) != 0; }
    bool isTreeConsole() const { return (debugOutput.load() & OUTPUT_TREE) != 0; }

    // A node without "base64", or one whose text holds no value tree, leaves the record as it is.
    void fromNode(XNode *n);
    void toNode(XNode *n) const;

    XAtomic<int> debugOutput {OUTPUT_NONE};
    XAtomic<bool> flagWhiteList {true};
    std::unordered_set<int> TypeQEvents;
};

// The application-wide event filter: debug lines for selected Qt event types, then the general
// filters, the first of which that answers true swallows the event.
class ORV_KELVO_EXPORT EventFilter : public QObject
{
    Q_OBJECT
public:
    using GeneralFilter = std::function<bool(QObject *, QEvent *)>;
    using TypeSet = std::unordered_set<int>;

    explicit EventFilter(QObject *parent = nullptr);
    ~EventFilter() override;

    bool eventFilter(QObject *obj, QEvent *event) override;

    bool add_general_filter(const QString &name, GeneralFilter f);
    // Filters cannot be taken out: a registered name answers true and keeps running.
    bool remove_general_filter(const QString &name);
    unsigned long long size() const { return generalFilters.size(); }

    void setDebug(int flags) { debugFlags = flags; }
    bool isDebug() const { return (debugFlags & XFilterQEvents::OUTPUT_DEBUG) != 0; }
    bool isDebugHierarchy() const;

    TypeSet &get_whiteList() { return whiteList; }
    TypeSet &get_blackList() { return blackList; }
    void set_whiteList(const TypeSet &types);
    void set_blackList(const TypeSet &types);

    QString get_filter() const { return filter; }
    void set_filter(const QString &className) { filter = className; }

    XFilterQEvents get_what_you_see() const;
    void set_what_you_see(const XFilterQEvents &f);
    void show_filter(unsigned indent) const;

    // Hooks of the debug stage: an outside list of mouse listeners (not owned; used when it is an
    // XEventListener<std::function<void(QMouseEvent *)>>) and listeners for events whose class
    // name equals the filter text.
    AbstractXEventListener *mouseListeners = nullptr;
    XEventListener<std::function<void(QEvent *)>> eventListeners;

private:
    void debugStage(QObject *obj, QEvent *event);
    void logParentChain(QObject *obj, QEvent *event, unsigned indent) const;

    std::vector<GeneralFilter> generalFilters;
    std::set<QString> generalFilterNames;
    TypeSet blackList;
    TypeSet whiteList;
    int debugFlags = XFilterQEvents::OUTPUT_NONE;
    QString filter;
};

} // namespace orv
