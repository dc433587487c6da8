/*
 * Gives the pages a common base that opens a file in the page's preview and remembers its path and
 * version, so that shows_as_it_is can later tell whether the text on the page is out of date. Each
 * concrete page owns its preview as a member, while the preview's widget sits in the page's
 * layout. That split ownership is why the destructors delete the widget themselves.
 */
#include "gui/details/PanPreview.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/Preview.h>
#include <orv/XImageViewer.h>
#include <orv/XTools.h>

#include <QBoxLayout>

namespace orvFinder {

namespace {
QString boolText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

PanPreview::PanPreview()
    : orv::XPanel(true)
{
    setMargins(0, 0, 0, 0);
    setSpacing(0);
}

PanPreview::~PanPreview() = default;

bool PanPreview::open(const QFileInfo &file)
{
    // The path is kept absolute and compared as plain text, so shows_as_it_is needs an absolute
    // path too.
    shownPath = file.absoluteFilePath();
    // Taken before the preview reads: a change after it shows at the next look.
    shownVersion = FileVersion::now(shownPath);
    return get_preview()->open_file(QFileInfo(shownPath));
}

bool PanPreview::shows_as_it_is(const QString &path) const
{
    // An empty shownPath means that nothing has been opened yet.
    return !shownPath.isEmpty() && shownPath == path && FileVersion::now(path) == shownVersion;
}

bool PanPreview::is_fallback()
{
    return false;
}

void PanPreview::on_enter() { }

void PanPreview::on_zoom(bool) { }

QString PanPreview::type_as_string() const
{
    return QStringLiteral("PanPreview");
}

void PanPreview::ini_standard_page(orv::Preview &preview)
{
    setMargins(0, 0, 0, 0);
    preview.ini();
    // The widget is asked for after ini; without one the page stays empty.
    QWidget *widget = preview.widget_preview();
    if (!widget)
        return;
    add_widget(widget);
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->setStretchFactor(widget, 1);
}

// A preview's widget calls back into its preview: it goes first, while the member still lives.
PanPreviewHex::~PanPreviewHex()
{
    // Members are destroyed before the QWidget base deletes its children, so without this the
    // widget would outlive its preview.
    delete preview.widget_preview();
}

void PanPreviewHex::on_zoom(bool bigger)
{
    orv::Logger::logFormatted<orv::DEBUG>("PanPreviewHex::on_zoom, flagZoom:$", boolText(bigger));
    int size = preview.font_size();
    // At 64 or at 6 the size stays, but is still set again.
    if (bigger && size < 64)
        ++size;
    else if (!bigger && size > 6)
        --size;
    preview.set_font_size(size);
}

PanPreviewImg::~PanPreviewImg()
{
    delete preview.widget_preview();
}

void PanPreviewImg::on_zoom(bool bigger)
{
    orv::Logger::logFormatted<orv::DEBUG>("PanPreviewImg::on_zoom, flagZoom:$", boolText(bigger));
    orv::XImageViewer *view = preview.img_view();
    if (!view)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("img_view == NULL"));
    view->on_zoom(bigger, true);
}

PanPreviewXml::~PanPreviewXml()
{
    delete preview.widget_preview();
}

void PanPreviewXml::on_zoom(bool bigger)
{
    orv::Logger::logFormatted<orv::DEBUG>("PanPreviewXml::on_zoom, flagZoom:$", boolText(bigger));
    preview.set_font(orv::XTools::get_font_resized(preview.get_font(), bigger ? 1 : -1));
}

} // namespace orvFinder
