/*
 * Shows a picture in the pan and zoom view, with buttons at the top right and an optional strip at
 * the bottom for the picture's size and the mouse position. The buttons change either the view's
 * matrix or the angle and then ask for a repaint. draw_contents takes the picture from the image
 * sink, turns it by the angle and centres it on the view's origin. Fitting, resetting and the
 * mouse position rely on that centring.
 */
#include <orv/XImageViewer.h>

#include <orv/LWContentPanel.h>
#include <orv/LWLabel.h>
#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XPainter.h>
#include <orv/XTools.h>

#include <QImageReader>
#include <QTransform>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace orv {

namespace {

const QColor controlText(Qt::black);
// The fourth number is the opacity out of 255, so the picture shows through the controls.
const QColor controlBackground(222, 222, 222, 120);

// Returns the component it was given, so that one can be created, styled and added in a single
// expression.
template<typename T>
T *styled(T *c, const QString &text)
{
    c->setArgs(text, controlText, controlBackground);
    c->setFont(XTools::getMonoFont(14));
    return c;
}

QString sizeText(const QSize &s)
{
    return QString::number(s.width()) + QLatin1Char('x') + QString::number(s.height());
}

} // namespace

XImageViewer::XImageViewer()
{
    // Both panels must exist before their pointers are passed to the dispatcher. The viewer keeps
    // owning them.
    create_image_info();
    create_image_control();
    add_event_dispatcher(infoStrip.get());
    add_event_dispatcher(controlBox.get());
    listenerMouseMove += [this](const XMouseEvent &) {
        labelMouse->setText(qt::toString(current_image_point()));
    };
}

XImageViewer::~XImageViewer()
{
    // The dispatchers go before the panels they point to.
    clear_event_dispatcher(false);
}

void XImageViewer::create_image_info()
{
    infoStrip = std::make_unique<LW::ContentPanel>(this);
    infoStrip->setName(QStringLiteral("info"));
    infoStrip->setLayoutHorz(10, QMargins(10, 10, 10, 10));
    infoStrip->setDistance(0);
    labelInfo = infoStrip->add(styled(new LW::Label, QStringLiteral("Info")));
    labelInfo->setName(QStringLiteral("info"));
    labelInfo->set_can_grow_width(true);
    labelMouse = infoStrip->add(styled(new LW::Label, QStringLiteral("Mouse")));
    labelMouse->setName(QStringLiteral("mouse"));
    // Keeps the strip along the bottom edge at full width: in a view 600 high, a strip 40 high
    // starts at y 560.
    infoStrip->functionResize = [](LW::ContentPanel *p, const QSize &size) {
        const int h = p->prefSize().height();
        p->sizeContent = QSize(size.width(), h);
        p->position = QPoint(0, size.height() - h);
    };
    // Hidden until the info button is selected, which matches that button's unselected start.
    infoStrip->set_visible(false);
}

void XImageViewer::create_image_control()
{
    controlBox = std::make_unique<LW::ContentPanel>(this);
    controlBox->setName(QStringLiteral("control"));
    controlBox->setLayoutVert(10, QMargins(10, 10, 10, 10));
    controlBox->background = QColor(222, 222, 222, 22);
    controlBox->colorBorder = QColor(0, 0, 0, 100);

    auto row = [this]() {
        auto *r = controlBox->add(new LW::Panel);
        // The box around the rows already has margins, so the rows get none.
        r->setLayoutHorz(10, QMargins(0, 0, 0, 0));
        return r;
    };
    auto button = [](LW::Panel *p, const QString &text) {
        return p->add(styled(new LW::Button, text));
    };
    LW::Panel *zoomRow = row();
    // The mouse is on the button at this moment, so zooming is done around the middle of the view
    // and not around the mouse.
    button(zoomRow, QStringLiteral("+"))->listenerClicked += [this] {
        on_zoom(true, false);
    };
    button(zoomRow, QStringLiteral("-"))->listenerClicked += [this] {
        on_zoom(false, false);
    };
    LW::Panel *turnRow = row();
    // U+21B6 is the anticlockwise arrow and U+21B7 the clockwise one, matching the turn to the
    // left and to the right.
    button(turnRow, QString(QChar(0x21B6)))->listenerClicked += [this] {
        on_rotate(true);
    };
    button(turnRow, QString(QChar(0x21B7)))->listenerClicked += [this] {
        on_rotate(false);
    };
    LW::Button *fit = button(controlBox.get(), QStringLiteral("fit"));
    fit->set_can_grow_width(true);
    fit->listenerClicked += [this] {
        on_fit();
        update();
    };
    button(controlBox.get(), QStringLiteral("1:1"))->listenerClicked += [this] {
        on_reset();
        update();
    };
    LW::Button *info = button(controlBox.get(), QStringLiteral("info"));
    info->set_selectable(true);
    info->listenerClicked += [this, info] {
        infoStrip->set_visible(info->is_selected());
        // The strip is laid out again after the switch, so that it has its size and place before
        // the repaint.
        infoStrip->do_layout();
        update();
    };
    LW::Button *grid = button(controlBox.get(), QStringLiteral("grid"));
    grid->set_selectable(true);
    grid->listenerClicked += [this, grid] {
        if (grid->is_selected()) {
            Logger::logFormatted<DEBUG>("XImageViewer::create_image_control - GRID");
            // A new grid is made each time the button is switched on, and set_grid deletes it when
            // it is switched off.
            set_standard_grid(100.0, 4000.0);
        } else {
            set_grid(nullptr);
        }
        update();
    };
    // Keeps the box in the top right corner at its preferred size: 80 wide in a view of 800, it
    // starts at x 720.
    controlBox->functionResize = [](LW::ContentPanel *p, const QSize &size) {
        p->sizeContent = p->prefSize();
        p->position = QPoint(size.width() - p->sizeContent.width(), 0);
    };
}

// Returns the viewer so that calls can be chained. A value other than XGrowableYes leaves the size
// policy as it is.
XImageViewer *XImageViewer::set_args(XGrowable growable)
{
    if (growable == XGrowableYes) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
        policy.setHorizontalStretch(1);
        policy.setVerticalStretch(1);
        setSizePolicy(policy);
    }
    return this;
}

bool XImageViewer::set_image_file(const QString &file)
{
    const QImage image(file);
    // On a file that can't be read, the picture and size shown so far stay in place.
    if (image.isNull())
        return false;
    labelInfo->setText(sizeText(image.size()));
    setImageSink(image);
    return true;
}

bool XImageViewer::set_image_file(const QFileInfo &info)
{
    return set_image_file(info.absoluteFilePath());
}

void XImageViewer::update_image_info()
{
    const QSize s = image_size();
    // Without a picture the last text stays; only clear_image empties it.
    if (!s.isValid() || s.isEmpty())
        return;
    const QString text = sizeText(s);
    Logger::logFormatted<DEBUG>("XImageViewer::update_image_info, '$'", text);
    labelInfo->setText(text);
}

void XImageViewer::clear_image()
{
    // A null image in the sink makes draw_contents return without drawing.
    setImageSink(QImage());
    labelInfo->setText(QString());
    update();
}

QSize XImageViewer::get_image_size() const
{
    return image_size();
}

// Turns the mouse position into a pixel of an unturned picture. The copied matrix is moved from
// the picture's centre to its top left corner and flipped so that y runs down. For 200x100, the
// view's origin becomes pixel (100, 50). Outside the picture, the result is negative or beyond its
// size.
QPoint XImageViewer::current_image_point() const
{
    const QSize s = image_size();
    XMatrix m = matrix;
    m.translate(double(-(s.width() / 2)), double(s.height() / 2));
    m.scale(1.0, -1.0);
    return m.inverted().map(getCurrentMousePos());
}

void XImageViewer::on_fit()
{
    Logger::logFormatted<DEBUG>("XImageViewer::on_fit, visible:$",
                                isVisible() ? QStringLiteral("true") : QStringLiteral("false"));
    // Resets the matrix first, since the factor below is meant for a view at scale 1 and would
    // otherwise multiply the old zoom.
    on_resize(QSizeF(size()));
    const QSize s = image_size();
    // Without a picture the view stays reset.
    if (s.width() > 0 && s.height() > 0) {
        // Fits the width first and takes the height only if that would stick out. A 1000x1000
        // picture in an 800x600 view gives 0.8, which needs a height of 800, so 0.6 is used.
        double scale = double(width()) / s.width();
        if (s.height() * scale > height())
            scale = double(height()) / s.height();
        matrix.scale(scale);
    }
    update();
}

// Also undoes the turning, which on_fit leaves alone.
void XImageViewer::on_reset()
{
    Logger::logFormatted<DEBUG>("XImageViewer::on_reset");
    on_resize(QSizeF(size()));
    rotationDegrees = 0;
    update();
}

void XImageViewer::on_rotate(bool left)
{
    // Only the angle changes here. The matrix stays as it is, so zoom and position survive a turn.
    rotationDegrees += left ? -90 : 90;
    update();
}

void XImageViewer::add_content_panel(LW::ContentPanel *panel)
{
    add_event_dispatcher(panel);
}

// Qt allows widgets to be updated only from the GUI thread, so the request is handed over there.
void XImageViewer::updateProcessingImage()
{
    XTools::run_update_in_gui_thread(this, 0);
}

void XImageViewer::draw_contents(XPainter &painter)
{
    // One copy is used throughout, so the size and the pixels match even if the sink gets a new
    // picture meanwhile.
    const QImage image = imageSink();
    if (image.isNull())
        return;
    QTransform t;
    // The view's y axis points up, which would show the picture upside down. This flip cancels
    // that one, so a positive angle turns clockwise on the screen.
    t.scale(1.0, -1.0);
    t.rotate(rotationDegrees);
    const QImage shown = image.transformed(t, Qt::FastTransformation);
    // Centres by the size after turning: a 200x100 picture turned by 90 degrees is 100x200 and is
    // drawn from (-50, -100).
    painter.drawImage(QPoint(-(shown.width() / 2), -(shown.height() / 2)), shown);
}

} // namespace orv

#pragma GCC diagnostic pop
