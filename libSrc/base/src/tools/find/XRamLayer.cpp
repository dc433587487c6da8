#include <orv/XRamLayer.h>

#include <orv/Logger.h>
#include <orv/XDirectLineAccess.h>
#include <orv/XLineInfo.h>
#include <orv/XStringStream.h>

#include <algorithm>
#include <unordered_set>

namespace orv {
namespace find {

bool XRam::intersects(const XLineInfo &li) const
{
    if (!isValid() || li.lengthTotal == 0)
        return false;
    const qint64 p = qint64(li.posMemory);
    const qint64 q = p + li.length;
    auto within = [](qint64 v, qint64 lo, qint64 hi) {
        return lo <= v && v <= hi;
    };
    return within(start, p, q) || within(end, p, q) || within(p, start, end)
        || within(q, start, end);
}

QString XRam::asShortForm() const
{
    if (!isValid())
        return QStringLiteral("{}");
    if (id == 11)
        return xprintF("{ NOT - $/$=$ }", start, end, end - start + 1);
    return xprintF("{ $/$=$ }", start, end, end - start + 1);
}

QString XRam::toString() const
{
    if (!isValid())
        return xprintF("{ id:$, status NOT VALID }", id);
    return xprintF("{  id:$, start:$, end:$, len:$ }", id, start, end, end - start + 1);
}

XRamLayer::XRamLayer(XRamLayer &&o) noexcept
    : pLineAccess(o.pLineAccess)
    , arMarkRam(std::move(o.arMarkRam))
    , idLayer(o.idLayer)
    , enabled(o.enabled)
    , binaryFile(o.binaryFile)
    , hitsWithoutMark(o.hitsWithoutMark)
{
    o.arMarkRam.clear();
    o.hitsWithoutMark = 0;
}

XRamLayer &XRamLayer::operator=(XRamLayer &&o) noexcept
{
    if (this != &o) {
        pLineAccess = o.pLineAccess;
        arMarkRam = std::move(o.arMarkRam);
        o.arMarkRam.clear();
        idLayer = o.idLayer;
        enabled = o.enabled;
        binaryFile = o.binaryFile;
        hitsWithoutMark = o.hitsWithoutMark;
        o.hitsWithoutMark = 0;
    }
    return *this;
}

void XRamLayer::add_ram_layer(const XRamLayer &o)
{
    hitsWithoutMark += o.hitsWithoutMark;
    if (&o == this) {
        const std::vector<XRam> copy = arMarkRam;
        arMarkRam.insert(arMarkRam.end(), copy.begin(), copy.end());
        return;
    }
    arMarkRam.insert(arMarkRam.end(), o.arMarkRam.begin(), o.arMarkRam.end());
}

void XRamLayer::merge_ramLayer(const XRamLayer &o)
{
    // Every mark of a layer is held by the layer itself, so a self-merge adds nothing.
    if (&o == this)
        return;
    hitsWithoutMark = qMax(hitsWithoutMark, o.hitsWithoutMark);
    if (o.arMarkRam.empty())
        return;
    const size_t held = arMarkRam.size();
    if (held == 0) {
        arMarkRam.insert(arMarkRam.end(), o.arMarkRam.begin(), o.arMarkRam.end());
        return;
    }
    auto key = [](const XRam &m) {
        return (quint64(quint32(m.start)) << 32) | quint32(m.end);
    };
    if (held * o.arMarkRam.size() <= 512) {
        for (const XRam &m : o.arMarkRam) {
            bool found = false;
            for (size_t i = 0; i < held && !found; ++i)
                found = arMarkRam[i].isEquals(m);
            if (!found)
                arMarkRam.push_back(m);
        }
        return;
    }
    // Large layers: a set of the pairs held before the call keeps the merge linear.
    std::unordered_set<quint64> before;
    before.reserve(held * 2);
    for (size_t i = 0; i < held; ++i)
        before.insert(key(arMarkRam[i]));
    arMarkRam.reserve(held + o.arMarkRam.size());
    for (const XRam &m : o.arMarkRam)
        if (before.find(key(m)) == before.end())
            arMarkRam.push_back(m);
}

void XRamLayer::remove_mark(int category)
{
    auto it = std::find_if(arMarkRam.begin(), arMarkRam.end(),
                           [category](const XRam &m) { return m.id == category; });
    if (it != arMarkRam.end())
        arMarkRam.erase(it);
}

bool XRamLayer::contains_mark(int category) const
{
    return std::any_of(arMarkRam.begin(), arMarkRam.end(),
                       [category](const XRam &m) { return m.id == category; });
}

XRam *XRamLayer::mark_by_category(int category)
{
    for (XRam &m : arMarkRam)
        if (m.id == category)
            return &m;
    return nullptr;
}

const XRam &XRamLayer::get_mark_paragraph() const
{
    for (const XRam &m : arMarkRam)
        if (m.id == 50)
            return m;
    static const XRam invalid;
    Logger::logFormatted<ERROR>("XRamLayer::get_mark_paragraph, NOT VALID");
    return invalid;
}

int XRamLayer::index_mark_from_position(unsigned pos) const
{
    for (size_t i = 0; i < arMarkRam.size(); ++i) {
        const XRam &m = arMarkRam[i];
        if (qint64(m.start) <= qint64(pos) && qint64(pos) <= qint64(m.end))
            return int(i);
    }
    return -1;
}

XRam *XRamLayer::mark_from_position(unsigned pos)
{
    const int i = index_mark_from_position(pos);
    return i < 0 ? nullptr : &arMarkRam[size_t(i)];
}

XRam *XRamLayer::active_mark()
{
    const int i = active_mark_index();
    return i < 0 ? nullptr : &arMarkRam[size_t(i)];
}

int XRamLayer::active_mark_index() const
{
    for (size_t i = 0; i < arMarkRam.size(); ++i)
        if (arMarkRam[i].active)
            return int(i);
    return -1;
}

void XRamLayer::clear_active_mark()
{
    const int i = active_mark_index();
    if (i >= 0)
        arMarkRam[size_t(i)].active = false;
}

void XRamLayer::set_active_mark_first()
{
    if (arMarkRam.empty()) {
        Logger::logFormatted<ERROR>("XRamLayer::set_active_mark_first, arMarkRam.size() == 0");
        return;
    }
    arMarkRam.front().active = true;
}

void XRamLayer::set_active_mark_last()
{
    if (arMarkRam.empty()) {
        Logger::logFormatted<ERROR>("XRamLayer::set_active_mark_last, arMarkRam.size() == 0");
        return;
    }
    arMarkRam.back().active = true;
}

void XRamLayer::set_active_mark_index(unsigned i)
{
    if (i >= arMarkRam.size()) {
        Logger::logFormatted<ERROR>(
            "XRamLayer::set_active_mark_index, index >= arMarkRam.size, $ > $", i,
            quint64(arMarkRam.size()));
        return;
    }
    arMarkRam[i].active = true;
}

void XRamLayer::move_active_mark_index(bool backward)
{
    const int i = active_mark_index();
    if (i < 0)
        return;
    arMarkRam[size_t(i)].active = false;
    int next;
    if (backward)
        next = i == 0 ? 0 : i - 1;
    else
        next = size_t(i) + 1 >= arMarkRam.size() ? i : i + 1;
    arMarkRam[size_t(next)].active = true;
}

quint32 XRamLayer::color_background() const
{
    return arMarkRam.empty() ? XRam::COLOR_BG_DEFAULT : arMarkRam.front().color;
}

void XRamLayer::set_color_background(quint32 argb)
{
    for (XRam &m : arMarkRam)
        m.color = argb;
}

void XRamLayer::adapt_layers_order()
{
    std::sort(arMarkRam.begin(), arMarkRam.end(),
              [](const XRam &a, const XRam &b) { return a.id > b.id; });
}

QString XRamLayer::toString() const
{
    return xprintF("id:$, size():$", idLayer, size());
}

void XRamLayer::showInfo(unsigned space, bool withText) const
{
    Logger::logFormatted<DEBUG>(space, "XRamLayer:$", size());
    for (size_t i = 0; i < arMarkRam.size(); ++i) {
        const XRam &m = arMarkRam[i];
        if (withText && pLineAccess) {
            const XLineInfo li = pLineAccess->lineInfoAtRamPos(m.start);
            // The line's bytes before, in and after the mark, each decoded as they are.
            const qint64 first = qint64(li.posMemory);
            const qint64 last = first + li.length;
            const qint64 a = qBound(first, qint64(m.start), last);
            const qint64 b = qBound(a, qint64(m.end), last);
            auto bytes = [this](qint64 from, qint64 to) {
                return to > from ? pLineAccess->midString(uint(from), uint(to)) : QString();
            };
            const QString text = xprintF("$[$]$", bytes(first, a), bytes(a, b), bytes(b, last));
            Logger::logFormatted<DEBUG>(space + 4, "[$] = $ <<<$>>>", quint64(i), m.asShortForm(),
                                        text);
        } else {
            Logger::logFormatted<DEBUG>(space + 4, "[$] = $", quint64(i), m.asShortForm());
        }
    }
}

namespace {

XRamLayer &placeholderForDuplicate()
{
    static XRamLayer layer;
    return layer;
}

XRamLayer &placeholderForMissing()
{
    static XRamLayer layer;
    return layer;
}

} // namespace

XRamLayerGroup::XRamLayerGroup()
{
    listenerLayerAdded.enable(true);
}

XRamLayerGroup::XRamLayerGroup(XRamLayerGroup &&o) noexcept
    : listenerLayerAdded(std::move(o.listenerLayerAdded))
    , arLayer(std::move(o.arLayer))
{
    o.arLayer.clear();
}

XRamLayerGroup &XRamLayerGroup::operator=(XRamLayerGroup &&o) noexcept
{
    if (this != &o) {
        listenerLayerAdded.swapListeners(o.listenerLayerAdded);
        arLayer = std::move(o.arLayer);
        o.arLayer.clear();
    }
    return *this;
}

XRamLayerGroup::~XRamLayerGroup()
{
    arLayer.clear();
}

XRamLayer &XRamLayerGroup::add_layer(unsigned id, bool sort)
{
    if (contains_layer(id))
        return placeholderForDuplicate();
    XRamLayer layer;
    layer.idLayer = id;
    arLayer.push_back(std::move(layer));
    if (sort)
        sort_layer();
    if (listenerLayerAdded.isEnabled())
        listenerLayerAdded.fire(int(id));
    return layer_by_ID(id);
}

XRamLayer &XRamLayerGroup::layer_by_ID(unsigned id)
{
    for (XRamLayer &l : arLayer)
        if (l.idLayer == id)
            return l;
    Logger::logFormatted<ERROR>("XRamLayerGroup::layer_by_ID, id:$ not found", id);
    return placeholderForMissing();
}

bool XRamLayerGroup::contains_layer(unsigned id) const
{
    return std::any_of(arLayer.begin(), arLayer.end(),
                       [id](const XRamLayer &l) { return l.idLayer == id; });
}

void XRamLayerGroup::clear(int id)
{
    for (XRamLayer &l : arLayer) {
        if (id == -1) {
            l.clear();
        } else if (l.idLayer == unsigned(id)) {
            l.clear();
            return;
        }
    }
}

void XRamLayerGroup::sort_layer()
{
    std::sort(arLayer.begin(), arLayer.end(),
              [](const XRamLayer &a, const XRamLayer &b) { return a.idLayer < b.idLayer; });
}

void XRamLayerGroup::show(unsigned space) const
{
    Logger::logFormatted<DEBUG>(space, "XRamLayerGroup:$", size());
    for (const XRamLayer &l : arLayer)
        Logger::logFormatted<DEBUG>(space + 4, "layer:$", l.toString());
}

} // namespace find
} // namespace orv
