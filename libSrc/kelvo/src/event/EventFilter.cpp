/*
 * Filters and logs Qt events, and stores the log settings as base64 text in an XML node. For each
 * event, eventFilter first runs debugStage, which informs listeners and logs the types selected by
 * a white or black list, and then asks the general filters whether to swallow the event.
 * XFilterQEvents carries the settings between the filter and the node: get_what_you_see and toNode
 * lead out, fromNode and set_what_you_see lead back in.
 */
#include <orv/EventFilter.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/Platform.h>
#include <orv/XNode.h>
#include <orv/XTools.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <QEvent>
#include <QMouseEvent>

#include <typeinfo>

namespace orv {

namespace {

// These keys are part of the stored format. toNode writes them and fromNode reads them, so after a
// rename, settings saved earlier would no longer be found.
const QString keyDebugOutput = QStringLiteral("debugOutput");
const QString keyWhiteList = QStringLiteral("flagWhiteList");
const QString keyTypes = QStringLiteral("TypeQEvents");
const QString keyBase64 = QStringLiteral("base64");

using MouseListeners = XEventListener<std::function<void(QMouseEvent *)>>;

} // namespace

// Atomics cannot be copied, so each value is loaded and stored on its own. The type set is a plain
// container without such protection.
XFilterQEvents::XFilterQEvents(const XFilterQEvents &other)
    : debugOutput(other.debugOutput.load())
    , flagWhiteList(other.flagWhiteList.load())
    , TypeQEvents(other.TypeQEvents)
{ }

XFilterQEvents::XFilterQEvents(XFilterQEvents &&other) noexcept
    : debugOutput(other.debugOutput.load())
    , flagWhiteList(other.flagWhiteList.load())
    , TypeQEvents(std::move(other.TypeQEvents))
{ }

XFilterQEvents &XFilterQEvents::operator=(const XFilterQEvents &other)
{
    debugOutput.store(other.debugOutput.load());
    flagWhiteList.store(other.flagWhiteList.load());
    if (this != &other)
        TypeQEvents = other.TypeQEvents;
    return *this;
}

XFilterQEvents &XFilterQEvents::operator=(XFilterQEvents &&other) noexcept
{
    debugOutput.store(other.debugOutput.load());
    flagWhiteList.store(other.flagWhiteList.load());
    // Storing an atomic's own value back is harmless, but the set must not be moved onto itself,
    // hence the test here alone.
    if (this != &other)
        TypeQEvents = std::move(other.TypeQEvents);
    return *this;
}

void XFilterQEvents::fromNode(XNode *n)
{
    if (!n)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nQEventsDebug == NULL"));
    // A node without the attribute leaves the current settings untouched.
    if (!n->hasAttribute(keyBase64))
        return;
    const XTypeSupporter &types = XTypeSupporter::basicTypes();
    const XTree tree = XTree::create_tree_from_base64(n->getString(keyBase64, QString()), types);
    if (tree.isEmpty()) {
        // A damaged text must not switch the event output off behind the user's back.
        Logger::logFormatted<ERROR>("XFilterQEvents::fromNode, '$' holds no value tree, kept",
                                    keyBase64);
        return;
    }
    debugOutput.store(tree.get<int>(keyDebugOutput, 0));
    flagWhiteList.store(tree.get<bool>(keyWhiteList, false));
    const XTreeArray &array = tree.get_tree_array(keyTypes);
    // getArray returns an untyped pointer, so the element type has to be checked before the values
    // are read as int.
    if (array.size() > 0 && array.isType(XTypeSet::str_int32)) {
        const int *values = static_cast<const int *>(array.getArray());
        TypeQEvents = std::unordered_set<int>(values, values + array.size());
    }
}

void XFilterQEvents::toNode(XNode *n) const
{
    if (!n)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nQEventsDebug == NULL"));
    Logger::logFormatted<DEBUG>("EventFilter::toNode");
    XTree tree;
    tree.set<int>(keyDebugOutput, debugOutput.load());
    tree.set<bool>(keyWhiteList, flagWhiteList.load());
    XTreeArray array;
    // The array gets exactly one slot for each type, which the loop below fills through the raw
    // pointer. A hash set has no fixed order, so equal sets may give different text.
    array.createArray<int>(TypeQEvents.size());
    int *values = static_cast<int *>(array.getArray());
    for (int type : TypeQEvents)
        *values++ = type;
    tree.setArray(keyTypes, std::move(array));
    const XTypeSupporter &types = XTypeSupporter::basicTypes();
    tree.show(types, 0, QString(), false, -1);
    n->setString(keyBase64, tree.create_string_base64(types));
    Logger::logFormatted<DEBUG>("EventFilter::~toNode");
}

EventFilter::EventFilter(QObject *parent)
    : QObject(parent)
{ }

EventFilter::~EventFilter() = default;

bool EventFilter::isDebugHierarchy() const
{
    const int both = XFilterQEvents::OUTPUT_DEBUG | XFilterQEvents::OUTPUT_TREE;
    // Both bits must be set; with just one of them, debugStage writes the single-line form without
    // the parent chain.
    return (debugFlags & both) == both;
}

bool EventFilter::eventFilter(QObject *obj, QEvent *event)
{
    if (!obj) {
        Logger::logFormatted<DEBUG>("EventFilter::eventFilter, obj == nullptr");
        return false;
    }
    if (!event) {
        Logger::logFormatted<DEBUG>("EventFilter::eventFilter, event == nullptr");
        return false;
    }
    // Runs before the general filters, so an event that is swallowed below still shows up in the
    // log. With both lists empty nothing is logged, and the listeners in debugStage are not called
    // either.
    if (isDebug() && (!whiteList.empty() || !blackList.empty()))
        debugStage(obj, event);
    for (const GeneralFilter &f : generalFilters) {
        // Empty functions are skipped. The first filter that returns true ends the search, and Qt
        // then does not deliver the event to obj.
        if (f && f(obj, event)) {
            Logger::logFormatted<DEBUG>(4, "EventFilter@$ => $, FILTERED!", objectName(),
                                        XTools::toString(event));
            return true;
        }
    }
    return false;
}

void EventFilter::debugStage(QObject *obj, QEvent *event)
{
    // typeid gives the real class of the event, so the listeners fire only if its readable name
    // equals the text in filter. This and the mouse listeners below do not depend on the white or
    // black list.
    if (eventListeners.size() != 0 && deMangle(typeid(*event).name()) == filter)
        eventListeners.fire(event);
    if (mouseListeners) {
        auto *mouse = dynamic_cast<MouseListeners *>(mouseListeners);
        auto *mouseEvent = dynamic_cast<QMouseEvent *>(event);
        if (mouse && mouseEvent)
            mouse->fire(mouseEvent);
    }
    const int t = int(event->type());
    // A filled white list decides alone, and the black list counts only when it is empty. With 5
    // on the white list, type 5 is logged and 6 is not; with 5 on the black list only, 6 is logged
    // and 5 is not.
    const bool selected = !whiteList.empty() ? whiteList.count(t) != 0 : blackList.count(t) == 0;
    if (!selected)
        return;
    if (isDebugHierarchy()) {
        Logger::logFormatted<EVENT>(0, "EventFilter@$[$]", objectName(), size());
        logParentChain(obj, event, 4);
    } else {
        Logger::logFormatted<EVENT>(0, "EventFilter@$[$], From:$, $", objectName(), size(),
                                    XTools::toString(obj), XTools::qEventToString(event));
    }
}

// Collects the parents from the nearest upwards and prints them in reverse, so the outermost comes
// first. Starting at indent 4, a grandparent is written at 4, the parent at 8 and the object with
// its event at 12.
void EventFilter::logParentChain(QObject *obj, QEvent *event, unsigned indent) const
{
    std::vector<QObject *> chain;
    for (QObject *o = obj->parent(); o; o = o->parent())
        chain.push_back(o);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it, indent += 4)
        Logger::logFormatted<EVENT>(indent, "$", XTools::toString(*it));
    Logger::logFormatted<EVENT>(indent, "From:$ => $", XTools::toString(obj),
                                XTools::qEventToString(event));
}

// Names must be unique and not empty, otherwise nothing is added and false is returned. Filters
// are later asked in the order in which they were added here.
bool EventFilter::add_general_filter(const QString &name, GeneralFilter f)
{
    if (name.isEmpty()) {
        Logger::logFormatted<ERROR>("EventFilter::add_general_filter, '$' not a valid filter name",
                                    name);
        return false;
    }
    if (generalFilterNames.count(name)) {
        Logger::logFormatted<ERROR>("EventFilter::add_general_filter, '$' already present", name);
        return false;
    }
    generalFilterNames.insert(name);
    generalFilters.push_back(std::move(f));
    return true;
}

bool EventFilter::remove_general_filter(const QString &name)
{
    if (name.isEmpty()) {
        Logger::logFormatted<ERROR>(
            "EventFilter::remove_general_filter, '$' not a valid filter name", name);
        return false;
    }
    if (generalFilterNames.count(name)) {
        Logger::logFormatted<ERROR>("EventFilter::remove_general_filter , not implemented !");
        return true;
    }
    Logger::logFormatted<ERROR>("EventFilter::remove_general_filter, '$' not found !", name);
    return false;
}

// Leaves the black list as it is; as long as the white list has entries, debugStage ignores the
// other one.
void EventFilter::set_whiteList(const TypeSet &types)
{
    if (&types != &whiteList)
        whiteList = types;
}

void EventFilter::set_blackList(const TypeSet &types)
{
    if (&types != &blackList)
        blackList = types;
}

XFilterQEvents EventFilter::get_what_you_see() const
{
    XFilterQEvents f;
    // Follows the same precedence as debugStage: if both lists are filled, only the white list is
    // handed out.
    if (!whiteList.empty()) {
        f.flagWhiteList.store(true);
        f.TypeQEvents = whiteList;
    } else if (!blackList.empty()) {
        f.flagWhiteList.store(false);
        f.TypeQEvents = blackList;
    }
    Logger::logFormatted<DEBUG>("EventFilter::get_what_you_see, debugOutputFlags:$", debugFlags);
    f.debugOutput.store(debugFlags);
    return f;
}

void EventFilter::set_what_you_see(const XFilterQEvents &f)
{
    // With an output value below 1 the lists stay as they are and only debugFlags changes, so
    // switching the output off does not lose the selection. Otherwise one list is filled and the
    // other cleared, which keeps a stale white list from overriding a new black list.
    if (f.debugOutput.load() < 1) {
        Logger::logFormatted<DEBUG>("XDiaOrvControl::on_apply_QEvents - no");
    } else if (f.flagWhiteList.load()) {
        whiteList = f.TypeQEvents;
        blackList.clear();
    } else {
        whiteList.clear();
        blackList = f.TypeQEvents;
    }
    debugFlags = f.debugOutput.load();
}

void EventFilter::show_filter(unsigned indent) const
{
    if (!objectName().isEmpty())
        Logger::logFormatted<DEBUG>(indent, "EventFilter@$ [$]", objectName(), size());
    else
        Logger::logFormatted<DEBUG>(indent, "EventFilter [$]", size());
    // The title doubles as the format string, and its $ receives the number of entries. For indent
    // 0, the title is written at 4 and the types at 8; an empty list prints nothing.
    const auto showList = [indent](const char *title, const TypeSet &types) {
        if (types.empty())
            return;
        Logger::logFormatted<DEBUG>(indent + 4, title, types.size());
        for (int t : types)
            Logger::logFormatted<DEBUG>(indent + 8, "$",
                                        XTools::qEventToString(static_cast<QEvent::Type>(t)));
    };
    showList("Debug Output WhiteList [$]", whiteList);
    showList("Debug Output BlackList [$]", blackList);
}

} // namespace orv
