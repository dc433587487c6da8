#pragma once

#include <orv/BaseEventPropagation.h>
#include <orv/FailureChecks.h>
#include <orv/Platform.h>

#include <QColor>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <typeinfo>

namespace orv {

// The event mix-in of a framework widget of class T. T's override of QWidget::event calls
// propagateEvent first and returns true at once when it answers true; otherwise it returns its Qt
// base class's event.
template<typename T>
class XEventPropagation : public BaseEventPropagation
{
public:
    // Turns on mouse tracking, so moves arrive without a button held.
    explicit XEventPropagation(T *widget)
        : eventWidget(widget)
    {
        if (QWidget *w = qWidget())
            w->setAttribute(Qt::WA_MouseTracking);
    }
    XEventPropagation(XEventPropagation &&other) = default;
    XEventPropagation &operator=(XEventPropagation &&other) = default;

    bool propagateEvent(QEvent *event) { return _propagateEvent(qWidget(), event); }

    void enableTouchEvents(bool on) { qWidget()->setAttribute(Qt::WA_AcceptTouchEvents, on); }

    // A null text stops the program.
    void setXStyle(const char *styleSheet)
    {
        if (!styleSheet)
            nullPointerHandling("libSrc/kelvo/include/orv/XEventPropagation", __LINE__,
                                QStringLiteral("pFormat == NULL"));
        qWidget()->setStyleSheet(QString::fromUtf8(styleSheet));
    }

    // A solid border of width pixels around the background; text is not used.
    void setBorder(QColor background, QColor border, unsigned width, QString text)
    {
        Q_UNUSED(text)
        qWidget()->setStyleSheet(
            QStringLiteral("background-color:%1; border-color:%2; border-width:%3; "
                           "border-style:solid;")
                .arg(background.name(), border.name(), QString::number(width)));
    }

    // Gives the widget the keyboard focus after ms milliseconds, unless it is gone by then.
    void setFocusMS(unsigned long long ms)
    {
        QWidget *w = qWidget();
        const int delay = int(std::min<unsigned long long>(ms, INT_MAX));
        QTimer::singleShot(delay, w, [w] { w->setFocus(Qt::OtherFocusReason); });
    }

    virtual QString toString() const
    {
        return QStringLiteral("XEventPropagation<") + deMangle(typeid(T).name()) + QLatin1Char('>');
    }

    T *eventWidget;

private:
    QWidget *qWidget() const { return eventWidget; }
};

} // namespace orv
