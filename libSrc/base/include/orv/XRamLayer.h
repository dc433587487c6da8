#pragma once

#include <orv/XEventListener.h>
#include <orv/base_export.h>

#include <QString>

#include <functional>
#include <vector>

namespace orv {

class XDirectLineAccess;
struct XLineInfo;

namespace find {

// A range of bytes in the memory of a line source: a search hit, a unit that matched through a
// negated term, or a mark a view places itself. Offsets are UTF-8 byte offsets; a search hit
// covers start up to (not including) end.
struct ORV_BASE_EXPORT XRam
{
    static constexpr quint32 COLOR_BG_DEFAULT = 0xFF73D216;

    XRam() = default;
    XRam(qint32 s, qint32 e, qint32 category = 10)
        : start(s)
        , end(e)
        , id(category)
    { }

    bool isValid() const { return start >= 0 && end > 0; }
    explicit operator bool() const { return isValid(); }
    bool isEquals(const XRam &o) const { return start == o.start && end == o.end; }
    bool operator!=(const XRam &o) const { return !isEquals(o); }
    int len() const { return end - start; }
    bool isInRange(int pos) const { return start <= pos && pos <= end; }
    bool contains_range(int a, int b) const { return isInRange(a) && isInRange(b); }
    bool intersects(const XLineInfo &li) const;

    bool is_category(int v) const { return id == v; }
    bool is_search_result() const { return id == 10; }
    bool is_search_result_NOT() const { return id == 11; }
    bool is_category_char() const { return id == 20; }
    bool is_category_word() const { return id == 30; }
    bool is_category_line() const { return id == 40; }
    bool is_category_sentence() const { return id == 45; }
    bool is_category_paragraph() const { return id == 50; }

    void set_mark_contents(const XRam &o)
    {
        start = o.start;
        end = o.end;
        color = o.color;
    }
    void reset() { start = end = -1; }
    void setInvalid() { reset(); }

    QString asShortForm() const;
    QString toString() const;

    qint32 start = -1;
    qint32 end = -1;
    quint32 color = COLOR_BG_DEFAULT;
    bool active = false;
    qint32 id = 10;
};

// The ordered marks of one search or of one purpose in a view, with one active mark.
class ORV_BASE_EXPORT XRamLayer
{
public:
    XRamLayer() = default;
    XRamLayer(const XRamLayer &) = default;
    XRamLayer &operator=(const XRamLayer &) = default;
    // The source keeps its flags, id and pointer and is left without marks.
    XRamLayer(XRamLayer &&o) noexcept;
    XRamLayer &operator=(XRamLayer &&o) noexcept;

    // Marks, or hits that no mark can hold.
    bool isValid() const { return !arMarkRam.empty() || hitsWithoutMark > 0; }
    explicit operator bool() const { return isValid(); }
    quint64 size() const { return arMarkRam.size(); }
    void clear()
    {
        arMarkRam.clear();
        hitsWithoutMark = 0;
    }
    std::vector<XRam>::const_iterator begin() const { return arMarkRam.begin(); }
    std::vector<XRam>::const_iterator end() const { return arMarkRam.end(); }
    std::vector<XRam>::iterator begin() { return arMarkRam.begin(); }
    std::vector<XRam>::iterator end() { return arMarkRam.end(); }

    void add_mark(const XRam &mark) { arMarkRam.push_back(mark); }
    void add_ram_layer(const XRamLayer &o);
    // Appends the marks of o whose start and end none of the marks held before the call has.
    void merge_ramLayer(const XRamLayer &o);
    void remove_mark(int category);
    bool contains_mark(int category) const;
    bool contains_mark_line() const { return contains_mark(40); }
    bool contains_mark_paragraph() const { return contains_mark(50); }
    XRam *mark_by_category(int category);
    const XRam &get_mark_paragraph() const;
    int index_mark_from_position(unsigned pos) const;
    XRam *mark_from_position(unsigned pos);

    XRam *active_mark();
    int active_mark_index() const;
    bool has_active_mark_index() const { return active_mark_index() >= 0; }
    void clear_active_mark();
    void set_active_mark_first();
    void set_active_mark_last();
    void set_active_mark_index(unsigned i);
    void move_active_mark_index(bool backward);

    quint32 color_background() const;
    void set_color_background(quint32 argb);
    // Sorts the marks by category, largest first (equal categories in no set order).
    void adapt_layers_order();

    unsigned id_layer() const { return idLayer; }
    void set_id_layer(unsigned id) { idLayer = id; }
    bool is_id_layer(unsigned id) const { return idLayer == id; }
    bool is_enabled() const { return enabled; }
    void set_enabled(bool on) { enabled = on; }
    bool is_binary_file() const { return binaryFile; }
    void set_binary_file(bool on) { binaryFile = on; }

    QString toString() const;
    void showInfo(unsigned space, bool withText) const;

    // Not owned; valid only while the line source lives.
    const XDirectLineAccess *pLineAccess = nullptr;
    std::vector<XRam> arMarkRam;
    unsigned idLayer = 0;
    bool enabled = true;
    bool binaryFile = false;
    // Hits past the offsets a mark can hold (in files of 2 GiB and more): they count as hits of
    // the layer without a mark of their own.
    quint64 hitsWithoutMark = 0;
};

// The layers of one text view, each under its own id.
class ORV_BASE_EXPORT XRamLayerGroup
{
public:
    XRamLayerGroup();
    XRamLayerGroup(XRamLayerGroup &&o) noexcept;
    XRamLayerGroup &operator=(XRamLayerGroup &&o) noexcept;
    XRamLayerGroup(const XRamLayerGroup &) = delete;
    XRamLayerGroup &operator=(const XRamLayerGroup &) = delete;
    ~XRamLayerGroup();

    // A present id gives a shared placeholder layer: test contains_layer first.
    XRamLayer &add_layer(unsigned id, bool sort);
    // A missing id gives a shared placeholder layer and a log line.
    XRamLayer &layer_by_ID(unsigned id);
    bool contains_layer(unsigned id) const;
    void clear(int id);
    quint64 size() const { return arLayer.size(); }
    const std::vector<XRamLayer> &layers() const { return arLayer; }
    void sort_layer();
    void show(unsigned space) const;

    XEventListener<std::function<void(int)>> listenerLayerAdded;
    std::vector<XRamLayer> arLayer;
};

} // namespace find
} // namespace orv
