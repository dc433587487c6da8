/*
 * A push button that passes clicks to listener lists and can carry an icon with a faded picture
 * for the disabled state. Qt's clicked signal leads to onClicked(), which serves the plain
 * listeners, then those that take the button, then those for the checked state. The icon setters
 * pass from path to image to pixmap, each checking its own input, and end in iconOf(). Other
 * events are offered to the event listeners before the button handles them.
 */
#include <orv/XButton.h>

#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/XTools.h>

#include <QIcon>
#include <QPainter>
#include <QSizePolicy>

namespace orv {

namespace {

// The icon, and for the disabled state the same picture faded into the button: the style's own
// disabled picture keeps a light icon light on a dark button, where it looks enabled.
QIcon iconOf(const QPixmap &pixmap)
{
    QIcon icon(pixmap);
    QPixmap faded(pixmap.size());
    // Without the same pixel ratio the faded picture would have another logical size than the
    // original on a high resolution screen.
    faded.setDevicePixelRatio(pixmap.devicePixelRatio());
    // A new pixmap has undefined contents, so it must be cleared before something half transparent
    // is drawn on it.
    faded.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap goes into the icon; a pixmap should not be
        // copied while it is being painted on.
        QPainter painter(&faded);
        painter.setOpacity(0.3);
        painter.drawPixmap(0, 0, pixmap);
    }
    icon.addPixmap(faded, QIcon::Disabled);
    return icon;
}

} // namespace

XButton::XButton(const QString &text, const QString &toolTip)
    : QPushButton(text)
    , XEventPropagation<XButton>(this)
{
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
    connect(this, &QPushButton::clicked, this, &XButton::onClicked);
    textWidget = this;
}

XButton::~XButton() = default;

// The parameters of the function choose the overload: one without parameters goes to
// listenerClick, one that takes an XButton & goes to listenerClickButton. The two lists are
// separate, so assigning to one keeps the listeners of the other.
XButton &XButton::operator=(std::function<void()> f)
{
    listenerClick = std::move(f);
    return *this;
}

XButton &XButton::operator+=(std::function<void()> f)
{
    listenerClick += std::move(f);
    return *this;
}

XButton &XButton::operator=(std::function<void(XButton &)> f)
{
    listenerClickButton = std::move(f);
    return *this;
}

XButton &XButton::operator+=(std::function<void(XButton &)> f)
{
    listenerClickButton += std::move(f);
    return *this;
}

XButton *XButton::set_args(const QString &text, const QString &toolTip, bool checkable,
                           bool checked)
{
    setText(text);
    setToolTip(toolTip);
    // Checkable has to come first, since Qt ignores setChecked() on a button that is not
    // checkable. Passing false changes nothing: a button that is already checkable or checked
    // stays so.
    if (checkable)
        setCheckable(true);
    if (checked)
        setChecked(true);
    return this;
}

XButton *XButton::set_args(const QSize &size, const QString &iconPath, const QString &text,
                           const QString &toolTip)
{
    // A failed icon is not reported to the caller; the text and tooltip are set anyway.
    setImageIcon(iconPath, size);
    setText(text);
    setToolTip(toolTip);
    return this;
}

bool XButton::setImageIcon(const QString &path, const QSize &size)
{
    if (path.isEmpty()) {
        if (XTools::isDebug())
            Logger::logFormatted<WARNING>("XButton::setImageIcon, path = ''");
        return false;
    }
    // Paths that start with a colon name Qt resources, which are left out of the file test.
    if (!path.startsWith(QLatin1Char(':')) && !fileExists(path)) {
        Logger::logFormatted<WARNING>("XButton::setImageIcon, path = '$', does not exist", path);
        return false;
    }
    // A file that cannot be read as a picture gives a null image. setImage() then returns false
    // and the present icon stays.
    return setImage(QImage(path), size);
}

bool XButton::setImage(QImage image, const QSize &size)
{
    if (image.isNull())
        return false;
    return setPixmap(QPixmap::fromImage(image), size);
}

bool XButton::setPixmap(QPixmap pixmap, const QSize &size)
{
    setIcon(iconOf(pixmap));
    // A default QSize has width -1, so a caller that gives no size gets the pixmap's own: a 32 by
    // 32 picture is shown at 32 by 32.
    setIconSize(size.width() > 0 ? size : pixmap.size());
    return true;
}

void XButton::set_pix_map(const QPixmap &pixmap)
{
    setIcon(iconOf(pixmap));
    setIconSize(pixmap.size());
}

void XButton::setRollOverStyle(QColor hover, QColor pressed, QColor checked)
{
    // setStyleSheet() replaces the button's whole style sheet. name() yields "#rrggbb", so any
    // alpha in the colours is lost.
    setStyleSheet(QStringLiteral("QPushButton{;}:hover:!pressed{background-color:%1}:pressed { "
                                 "background-color:%2}:checked {background-color:%3};")
                      .arg(hover.name(), pressed.name(), checked.name()));
}

XButton *XButton::setBackground(QColor color)
{
    XTools::setBackgroundColor(this, color);
    return this;
}

XButton *XButton::set_growable()
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    setSizePolicy(policy);
    return this;
}

void XButton::setChecked(bool checked)
{
    QAbstractButton::setChecked(checked);
}

bool XButton::isChecked() const
{
    return QAbstractButton::isChecked();
}

bool XButton::isCheckable() const
{
    return QAbstractButton::isCheckable();
}

void XButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
}

QString XButton::toString() const
{
    // With object name "ok" and text "Save" this gives XButton@ok, 'Save'.
    QString s = QStringLiteral("XButton");
    if (!objectName().isEmpty())
        s += QLatin1Char('@') + objectName();
    if (!text().isEmpty())
        s += QStringLiteral(", '") + text() + QLatin1Char('\'');
    return s;
}

bool XButton::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QPushButton::event(event);
}

void XButton::onClicked()
{
    // Affects the log alone; the other two lists are served even when this one is empty.
    if (listenerClick.size() == 0) {
        if (text().isEmpty())
            Logger::logFormatted<DEBUG>("XButton::XButton, pressed");
        else
            Logger::logFormatted<DEBUG>("XButton::XButton, <$> pressed", text());
    }
    listenerClick.fire();
    listenerClickButton.fire(*this);
    // Qt has already toggled the button when it emits clicked, so isChecked() is the new state.
    if (isCheckable())
        listenerChecked.fire(isChecked());
}

} // namespace orv
