#pragma once

#include <orv/BaseGuiString.h>
#include <orv/XEventListener.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QFont>
#include <QFrame>
#include <QString>
#include <QStringList>
#include <QTextOption>

#include <functional>

class QEvent;
class QPaintEvent;

namespace orv {

// A label that paints its text itself, wrapped at any character to its width.
class ORV_KELVO_EXPORT XElidedLabel : public QFrame,
                                      public XEventPropagation<XElidedLabel>,
                                      public StringSetter<XElidedLabel>
{
    Q_OBJECT

public:
    XElidedLabel();
    ~XElidedLabel() override;

    void setText(const QString &text);
    const QString &text() const { return content; }
    bool isElided() const { return elided; }

    void paintEvent(QPaintEvent *event) override;

    XEventListener<std::function<void()>> listenerElisionChanged;

protected:
    bool event(QEvent *event) override;
    // From any thread: the text reaches the label on the GUI thread; a label gone by then is
    // left alone.
    void set_string(const QString &text) override;
    QString get_string() const override { return content; }
    // The elided painting that keeps isElided up to date; not used by the library.
    void paintEvent_old(QPaintEvent *event);

private:
    // The painted lines, broken for the width and font they were measured with; a grid of many
    // labels repaints often, the text and width seldom change.
    const QStringList &brokenLines(const QFontMetrics &metrics, const QFont &font);

    QTextOption textOption;
    bool elided = false;
    QString content;
    QStringList lines;
    QFont linesFont;
    int linesWidth = -1;
};

} // namespace orv
