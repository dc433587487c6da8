/*
 * Keeps child widgets as pages of a QStackedLayout, either a plain one or the specialStackLayout
 * variant, chosen once in the constructor. Page changes and removals signalled by the layout are
 * handed on to the panel's listener lists. Switching and querying pages works with both layouts,
 * while alignment, offset and the three-argument addWidget go through overlayOf and need the
 * specialStackLayout. XPanelStackedGlas picks that layout itself, so its labels can be aligned and
 * placed.
 */
#include <orv/XPanelStacked.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XLabel.h>
#include <orv/specialStackLayout.h>

namespace orv {

namespace {

const char *const sourceName = "XPanelStacked";

// The cast yields null for a plain stack, so calling a placement method on a panel built with
// overlay == false ends in the second report. A null widget is reported before the layout is
// looked at.
specialStackLayout *overlayOf(QLayout *layout, QWidget *widget)
{
    if (!widget)
        nullPointerHandling(sourceName, __LINE__, QStringLiteral("widget == NULL"));
    auto *overlay = qobject_cast<specialStackLayout *>(layout);
    if (!overlay)
        nullPointerHandling(sourceName, __LINE__, QStringLiteral("overlay == NULL"));
    return overlay;
}

} // namespace

// The base class is given no layout because the stack is made here and installed afterwards. The
// casts on nullptr select the constructor overload.
XPanelStacked::XPanelStacked(bool overlay)
    : XPanel(static_cast<QLayout *>(nullptr))
{
    QStackedLayout *stacked = overlay ? new specialStackLayout(nullptr)
                                      : new QStackedLayout(static_cast<QWidget *>(nullptr));
    installLayout(stacked);
    // The layout is both sender and context object of the two connections, which is what lets the
    // destructor cut them with a single disconnect. Being direct, they run the listeners before
    // the layout's own call returns.
    connect(
        stacked, &QStackedLayout::currentChanged, stacked,
        [this](int index) { listenerCurrentChanged.fire(index); }, Qt::DirectConnection);
    connect(
        stacked, &QStackedLayout::widgetRemoved, stacked,
        [this](int index) { listenerWidgetRemoved.fire(index); }, Qt::DirectConnection);
    setContentsMargins(0, 0, 0, 0);
    stacked->setContentsMargins(0, 0, 0, 0);
}

XPanelStacked::~XPanelStacked()
{
    // The pages go after the lists their removal would fire.
    if (auto *stacked = qobject_cast<QStackedLayout *>(lay))
        QObject::disconnect(stacked, nullptr, stacked, nullptr);
}

QWidget *XPanelStacked::currentWidget() const
{
    auto *stacked = qobject_cast<QStackedLayout *>(lay);
    if (!stacked) {
        Logger::logFormatted<ERROR>("XPanelStacked::currentWidget, NO QStackedLayout");
        return nullptr;
    }
    QWidget *current = stacked->currentWidget();
    if (!current)
        Logger::logFormatted<ERROR>("XPanelStacked::currentWidget, no widget ???");
    return current;
}

// False is also the answer when the panel has no stacked layout, so it doesn't prove that another
// page is showing.
bool XPanelStacked::isCurrentWidget(QWidget *widget) const
{
    if (!widget) {
        Logger::logFormatted<ERROR>("XPanelStacked::isCurrentWidget, widget == nullptr");
        return false;
    }
    auto *stacked = qobject_cast<QStackedLayout *>(lay);
    return stacked && stacked->currentWidget() == widget;
}

void XPanelStacked::setCurrentIndex(int index)
{
    auto *stacked = qobject_cast<QStackedLayout *>(lay);
    if (!stacked) {
        Logger::logFormatted<ERROR>("XPanelStacked::setCurrentIndex, NO QStackedLayout, index:$",
                                    index);
        return;
    }
    // Qt ignores an index that has no page, so the current page then stays and no change is fired.
    stacked->setCurrentIndex(index);
}

void XPanelStacked::setCurrentWidget(QWidget *widget)
{
    auto *stacked = qobject_cast<QStackedLayout *>(lay);
    if (!stacked) {
        Logger::logFormatted<ERROR>("XPanelStacked::setCurrentWidget, NO QStackedLayout");
        return;
    }
    stacked->setCurrentWidget(widget);
}

void XPanelStacked::set_alignment(QWidget *widget, Qt::Alignment alignment)
{
    specialStackLayout *overlay = overlayOf(lay, widget);
    overlay->set_alignment(widget, alignment);
    overlay->place_children();
}

void XPanelStacked::set_offset(QWidget *widget, const QPoint &offset)
{
    overlayOf(lay, widget)->set_offset(widget, offset);
}

void XPanelStacked::addWidget(QWidget *widget, Qt::Alignment alignment, const QPoint &offset)
{
    overlayOf(lay, widget)->add(widget, alignment, offset);
}

QString XPanelStacked::toString() const
{
    return QStringLiteral("XPanelStacked");
}

XPanelStackedGlas::XPanelStackedGlas()
    : XPanelStacked(true)
{ }

XPanelStackedGlas::~XPanelStackedGlas() = default;

// The label starts without text, at the top left with no offset. Its growable policy is set before
// place_children, so the placement already runs with the final size policy.
XLabel *XPanelStackedGlas::create_glass_label()
{
    auto *label = new XLabel;
    addWidget(label, Qt::AlignLeft | Qt::AlignTop, QPoint(0, 0));
    setGrowablePolicy(label);
    overlayOf(lay, label)->place_children();
    return label;
}

} // namespace orv
