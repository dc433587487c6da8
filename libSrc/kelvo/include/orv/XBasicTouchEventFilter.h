#pragma once

#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/kelvo_export.h>

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QEvent;
class QTouchEvent;

namespace orv {

// A recognised one-finger swipe.
struct ORV_KELVO_EXPORT XBasicTouchEvent
{
    XBasicTouchEvent() = default;
    XBasicTouchEvent(const XBasicTouchEvent &) = default;
    XBasicTouchEvent &operator=(const XBasicTouchEvent &) = default;
    XBasicTouchEvent(XBasicTouchEvent &&other) noexcept;
    XBasicTouchEvent &operator=(XBasicTouchEvent &&other) noexcept;

    bool isTop() const { return direction == 0; }
    bool isRight() const { return direction == 1; }
    bool isBottom() const { return direction == 2; }
    bool isLeft() const { return direction == 3; }
    QString toString() const;
    // "[n] {x/y, ...}", the first and last five only from ten points on.
    QString toStringPoints() const;

    std::vector<QPoint> points;
    int direction = 0; // 0 top, 1 right, 2 bottom, 3 left
    std::uint64_t ms = 0;
};

// The process-wide swipe recogniser: install it as an event filter and add to listeners. It follows
// one touch sequence, checks time, point count and the valid rectangle at its end, and never
// swallows an event.
class ORV_KELVO_EXPORT XBasicTouchEventFilter : public QObject
{
public:
    // Built on the first call, from any thread; later calls ignore the argument.
    static XBasicTouchEventFilter &get_instance(unsigned int minPoints);

    ~XBasicTouchEventFilter() override;

    bool isOneFingerOnly() const { return oneFingerOnly; }
    void setOneFingerOnly(bool on) { oneFingerOnly = on; }
    // With a positive width and height, a gesture must start and end inside it.
    void setRectValid(const QRect &r) { rectValid = r; }

    static bool hasTouchDevice();

    static const std::uint64_t msTimeout;
    static XAtomic<bool> atomicDebugFlag;
    static XAtomic<bool> atomicEnableFilter;

    XEventListener<std::function<void(const XBasicTouchEvent &)>> listeners;
    std::vector<QPoint> arPoints;
    std::uint64_t msStart = 0;
    std::uint32_t minPoints;
    bool oneFingerOnly = true;
    QRect rectValid;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void touchBegin(QObject *watched, QTouchEvent *e);
    void touchUpdate(QObject *watched, QTouchEvent *e);
    void touchEnd(QObject *watched, QTouchEvent *e);

private:
    explicit XBasicTouchEventFilter(unsigned int minPoints);
    void appendFirstPoint(const QTouchEvent *e);
};

} // namespace orv
