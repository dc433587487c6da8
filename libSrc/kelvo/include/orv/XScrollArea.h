#pragma once

#include <orv/XEventListener.h>
#include <orv/XTimer.h>
#include <orv/kelvo_export.h>

#include <QScrollArea>

#include <functional>

namespace orv {

// Qt's scroll area with a scroll listener that fires at most once per interval when one is set.
class ORV_KELVO_EXPORT XScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit XScrollArea(QWidget *parent = nullptr);
    ~XScrollArea() override;

    // 0 fires the listener on every scroll step.
    void setBetweenEvents(unsigned milliseconds);
    unsigned betweenEvents() const { return interval; }

    XEventListener<std::function<void()>> listenerScrolled;

protected:
    void scrollContentsBy(int dx, int dy) override;

private:
    bool pending = false;
    unsigned interval = 0;
    XTimer timer;
};

} // namespace orv
