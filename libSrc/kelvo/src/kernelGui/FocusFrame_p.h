#pragma once

#include <QPointer>
#include <QWidget>

class QEvent;
class QPaintEvent;

namespace orv {

// A ring in the highlight colour along the inner edge of the pane that has the keyboard focus.
// Lists, trees, text areas and painted panes show no focus of their own in every style, or only
// on a row that may lie out of view; the ring shows where the keys go. Fields, buttons and boxes
// mark their focus themselves and get none.
class FocusFrame : public QWidget
{
    Q_OBJECT

public:
    // The focus went to now (null: out of the application): its pane shows the ring, the pane
    // before loses it.
    static void follow(QWidget *now);
    // Whether the style marks the widget's focus itself.
    static bool marks_focus_itself(const QWidget *widget);

    static constexpr int ringWidth = 2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit FocusFrame(QWidget *pane);
    // Over the whole pane, above its viewport and scroll bars.
    void fit();

    static QPointer<FocusFrame> shown;
};

} // namespace orv
