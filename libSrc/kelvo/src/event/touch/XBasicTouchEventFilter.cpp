/*
 * Watches touch events on the objects it is installed on and turns a finished sequence into one
 * gesture: top, right, bottom or left. touchBegin() starts the clock and an empty point list,
 * touchUpdate() adds points, and touchEnd() checks the sequence, works out the direction and fires
 * the listeners. The events are only observed and travel on to their receivers. Sequence state is
 * kept in members and in the file-wide sequenceValid, so sequences must arrive one after another,
 * not interleaved.
 */
#include <orv/XBasicTouchEventFilter.h>

#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/XTouchEvent.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTouchEvent>

#include <cstdlib>

namespace orv {

namespace {

// False once the running sequence was refused for holding more than one finger.
bool sequenceValid = true;

QString pointText(const QPoint &p)
{
    return QString::number(p.x()) + QLatin1Char('/') + QString::number(p.y());
}

} // namespace

// In milliseconds, so five seconds from begin to end. A gesture of exactly 5000 still passes, as
// only larger values are refused.
const std::uint64_t XBasicTouchEventFilter::msTimeout = 5000;

XBasicTouchEvent::XBasicTouchEvent(XBasicTouchEvent &&other) noexcept
    : points(std::move(other.points))
    , direction(other.direction)
    , ms(other.ms)
{
    // Leaves the source without points whatever the container's own move does; its direction and
    // time stay as they were.
    other.points.clear();
}

XBasicTouchEvent &XBasicTouchEvent::operator=(XBasicTouchEvent &&other) noexcept
{
    // Without this test, moving an object onto itself would reach the clear below and lose its
    // points.
    if (this != &other) {
        points = std::move(other.points);
        other.points.clear();
        direction = other.direction;
        ms = other.ms;
    }
    return *this;
}

// The codes run clockwise from the top and must match those touchEnd() assigns.
QString XBasicTouchEvent::toString() const
{
    switch (direction) {
    case 0:
        return QStringLiteral("TOP");
    case 1:
        return QStringLiteral("RIGHT");
    case 2:
        return QStringLiteral("BOTTOM");
    case 3:
        return QStringLiteral("LEFT");
    default:
        return QStringLiteral("??? DIRECTION");
    }
}

// Up to nine points are listed in full; from ten on, the first five and the last five are shown
// around dots. For 12 points these are indexes 0 to 4 and 7 to 11. The subtraction n - 5 cannot
// wrap, since this branch has at least ten.
QString XBasicTouchEvent::toStringPoints() const
{
    const std::size_t n = points.size();
    QString text = QLatin1Char('[') + QString::number(n) + QStringLiteral("] {");
    if (n < 10) {
        for (std::size_t i = 0; i < n; ++i) {
            if (i)
                text += QStringLiteral(", ");
            text += pointText(points[i]);
        }
    } else {
        for (std::size_t i = 0; i < 5; ++i)
            text += pointText(points[i]) + QStringLiteral(", ");
        text += QStringLiteral("... ");
        for (std::size_t i = n - 5; i < n; ++i) {
            if (i > n - 5)
                text += QStringLiteral(", ");
            text += pointText(points[i]);
        }
    }
    return text + QLatin1Char('}');
}

// minPoints takes effect on the first call alone; later calls get the existing filter and their
// argument is ignored. If no application object exists at that moment, the filter stays in the
// thread that created it.
XBasicTouchEventFilter &XBasicTouchEventFilter::get_instance(unsigned int minPoints)
{
    // Never deleted: it may be installed on objects that outlive any static. It filters the
    // widgets' events, so it lives in the GUI thread whichever thread asks first.
    static XBasicTouchEventFilter *instance = [minPoints] {
        auto *filter = new XBasicTouchEventFilter(minPoints);
        if (QCoreApplication *app = QCoreApplication::instance())
            filter->moveToThread(app->thread());
        return filter;
    }();
    return *instance;
}

XBasicTouchEventFilter::XBasicTouchEventFilter(unsigned int points)
    : minPoints(points)
{
    atomicDebugFlag = false;
    atomicEnableFilter = true;
}

XBasicTouchEventFilter::~XBasicTouchEventFilter() = default;

bool XBasicTouchEventFilter::hasTouchDevice()
{
    const bool has = XTouchEvent::hasTouchDevice();
    if (atomicDebugFlag)
        Logger::logFormatted<DEBUG>("XBasicTouchEventFilter::hasTouchDevice:$", has);
    return has;
}

// Returns false on every path, so the watched object still receives its touch events. The type is
// tested first, which lets other events leave before any cast or logging.
bool XBasicTouchEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (!event)
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd)
        return false;
    // While disabled, touch events are logged whatever atomicDebugFlag says and no sequence state
    // changes.
    if (!atomicEnableFilter) {
        if (type == QEvent::TouchBegin)
            Logger::logFormatted<DEBUG>(
                "XBasicTouchEventFilter::eventFilter,disabled, touchBegin not used");
        else if (type == QEvent::TouchUpdate)
            Logger::logFormatted<DEBUG>(
                "XBasicTouchEventFilter::eventFilter,disabled, touchUpdate not used");
        else
            Logger::logFormatted<DEBUG>(
                "XBasicTouchEventFilter::eventFilter,disabled, touchEnd not used");
        return false;
    }
    auto *touch = dynamic_cast<QTouchEvent *>(event);
    if (!touch)
        return false;
    if (type == QEvent::TouchBegin)
        touchBegin(watched, touch);
    else if (type == QEvent::TouchUpdate)
        touchUpdate(watched, touch);
    else
        touchEnd(watched, touch);
    return false;
}

// Records one point per event, even when several fingers are allowed and down. An event without
// points adds nothing, so the list can stay empty.
void XBasicTouchEventFilter::appendFirstPoint(const QTouchEvent *e)
{
    const QList<QTouchEvent::TouchPoint> &list = e->touchPoints();
    if (!list.isEmpty())
        arPoints.push_back(list.first().pos().toPoint());
}

void XBasicTouchEventFilter::touchBegin(QObject *, QTouchEvent *e)
{
    // Each begin clears an earlier refusal; otherwise one two-finger touch would block all later
    // gestures.
    sequenceValid = true;
    arPoints.clear();
    if (oneFingerOnly && e->touchPoints().size() > 1) {
        Logger::logFormatted<WARNING>(
            "XBasicTouchEventFilter::touchBegin, one finger allowed only !");
        sequenceValid = false;
        return;
    }
    msStart = getMilliseconds();
    appendFirstPoint(e);
    if (atomicDebugFlag)
        Logger::logFormatted<DEBUG>("XBasicTouchEventFilter::touchBegin, ms:$, listTouchPoints:$",
                                    format1000(qint64(msStart)), e->touchPoints().size());
}

void XBasicTouchEventFilter::touchUpdate(QObject *, QTouchEvent *e)
{
    if (oneFingerOnly && e->touchPoints().size() > 1) {
        Logger::logFormatted<WARNING>(
            "XBasicTouchEventFilter::touchUpdate, one finger allowed only !");
        // A second finger spoils the whole sequence, even if it is lifted again. Later updates
        // with one finger still add points, but touchEnd() refuses the sequence because of this
        // flag.
        sequenceValid = false;
        return;
    }
    appendFirstPoint(e);
    if (atomicDebugFlag)
        Logger::logFormatted<DEBUG>("XBasicTouchEventFilter::touchUpdate, listTouchPoints:$",
                                    e->touchPoints().size());
}

void XBasicTouchEventFilter::touchEnd(QObject *, QTouchEvent *e)
{
    if (!sequenceValid) {
        Logger::logFormatted<WARNING>("XBasicTouchEventFilter::touchEnd, one finger allowed only ! "
                                      "- this event is not valid");
        return;
    }
    if (oneFingerOnly && e->touchPoints().size() > 1) {
        Logger::logFormatted<WARNING>(
            "XBasicTouchEventFilter::touchEnd, one finger allowed only !");
        return;
    }
    // The lifting position belongs to the gesture, so it is added before the points are counted
    // and the last one is read.
    appendFirstPoint(e);
    if (atomicDebugFlag)
        Logger::logFormatted<DEBUG>("XBasicTouchEventFilter::touchEnd, ms:$, listTouchPoints:$",
                                    format1000(qint64(msStart)), e->touchPoints().size());
    const std::uint64_t msDiff = getMilliseconds() - msStart;
    if (msDiff > msTimeout) {
        Logger::logFormatted<WARNING>(
            "XBasicTouchEventFilter::touchEnd, gesture not valid, time bigger than timeout, $ > $",
            quint64(msDiff), quint64(msTimeout));
        return;
    }
    const std::size_t n = arPoints.size();
    // With minPoints 0 an empty list gets past this check, so the test for zero below must stay
    // ahead of front() and back().
    if (n < minPoints) {
        Logger::logFormatted<WARNING>("XBasicTouchEventFilter::touchEnd, too less points, minimal "
                                      "points for a gesture:$, but we have:$",
                                      minPoints, n);
        return;
    }
    // A sequence whose events carried no point has no direction.
    if (n == 0) {
        Logger::logFormatted<WARNING>(
            "XBasicTouchEventFilter::touchEnd, no touch points, no gesture");
        return;
    }
    if (atomicDebugFlag) {
        Logger::logFormatted<DEBUG>("XBasicTouchEventFilter::touchEnd, msDiff:$, arPoints.size():$",
                                    format1000(qint64(msDiff)), n);
        Logger::logFormatted<DEBUG>("");
    }
    const QPoint first = arPoints.front();
    const QPoint last = arPoints.back();
    const int dx = last.x() - first.x();
    const int dy = last.y() - first.y();
    XBasicTouchEvent gesture;
    // The larger distance picks the axis, and a tie goes to the vertical one. Since y grows
    // downwards, dx -40 with dy 10 gives 3 (left), and dx 10 with dy -40 gives 0 (top).
    if (std::abs(dx) > std::abs(dy))
        gesture.direction = dx < 0 ? 3 : 1;
    else
        gesture.direction = dy < 0 ? 0 : 2;
    gesture.points = arPoints;
    gesture.ms = msDiff;
    // A rectValid without area means no restriction. Otherwise both the first and the last point
    // must lie inside, or the gesture is dropped without a log entry; the points between are not
    // checked.
    if (rectValid.width() > 0 && rectValid.height() > 0
        && !(rectValid.contains(first) && rectValid.contains(last)))
        return;
    listeners.fire(gesture);
}

} // namespace orv
