#pragma once

#include <orv/XAtomic.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QProgressBar>

class QEvent;

namespace orv {

// A progress bar whose setters may be called from any thread: the number is stored at once and
// reaches the bar on the GUI thread, where the last number stored wins.
class ORV_KELVO_EXPORT XProgressBar : public QProgressBar, public XEventPropagation<XProgressBar>
{
    Q_OBJECT

public:
    explicit XProgressBar(int minimum = 0, int maximum = 100, int value = 0,
                          Qt::Orientation orientation = Qt::Horizontal);
    ~XProgressBar() override;

    XProgressBar *set_args(int minimum, int maximum, int value, Qt::Orientation orientation);

    void set_the_value(int value);
    void set_minimum(int value);
    void set_maximum(int value);
    // The numbers stored last, not the bar's own.
    int get_the_value() const { return atomicValue; }
    int get_minimum() const { return atomicMinimum; }
    int get_maximum() const { return atomicMaximum; }

protected:
    bool event(QEvent *event) override;

private:
    void post(void (QProgressBar::*apply)(int), XAtomic<int> XProgressBar::*stored);

    XAtomic<int> atomicValue {0};
    XAtomic<int> atomicMinimum {0};
    XAtomic<int> atomicMaximum {100};
};

} // namespace orv
