#pragma once

#include <orv/BaseGuiString.h>
#include <orv/XEventListener.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <QString>

#include <functional>

class QEvent;
class QPaintEvent;

namespace orv {

// A push button whose clicks reach listenerClick and, when it is checkable, its state
// listenerChecked.
class ORV_KELVO_EXPORT XButton : public QPushButton,
                                 public XEventPropagation<XButton>,
                                 public StringSetter<XButton>
{
    Q_OBJECT

public:
    explicit XButton(const QString &text = QString(), const QString &toolTip = QString());
    ~XButton() override;

    // Replace or add a click listener.
    XButton &operator=(std::function<void()> f);
    XButton &operator+=(std::function<void()> f);
    XButton &operator=(std::function<void(XButton &)> f);
    XButton &operator+=(std::function<void(XButton &)> f);

    // An empty tool tip clears it; false values change nothing.
    XButton *set_args(const QString &text, const QString &toolTip, bool checkable, bool checked);
    XButton *set_args(const QSize &size, const QString &iconPath, const QString &text,
                      const QString &toolTip);
    // A file that does not exist (resources are not looked for on disk) or an empty path: false.
    bool setImageIcon(const QString &path, const QSize &size);
    bool setImage(QImage image, const QSize &size);
    // A width of 0 or less takes the pixmap's own size.
    bool setPixmap(QPixmap pixmap, const QSize &size);
    void set_pix_map(const QPixmap &pixmap);
    void setRollOverStyle(QColor hover, QColor pressed, QColor checked);
    XButton *setBackground(QColor color);
    XButton *set_growable();

    virtual void setChecked(bool checked);
    virtual bool isChecked() const;
    virtual bool isCheckable() const;

    void paintEvent(QPaintEvent *event) override;

    // "XButton@name, 'text'", each part only when there is one.
    QString toString() const override;

    XEventListener<std::function<void()>> listenerClick;
    // Fired after listenerClick with the button.
    XEventListener<std::function<void(XButton &)>> listenerClickButton;
    XEventListener<std::function<void(bool)>> listenerChecked;

protected:
    bool event(QEvent *event) override;

private:
    void onClicked();
};

} // namespace orv
