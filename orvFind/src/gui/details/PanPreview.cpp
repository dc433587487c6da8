#include "gui/details/PanPreview.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XImageViewer.h>
#include <orv/XTools.h>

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

QString PanPreview::type_as_string() const
{
    return QStringLiteral("PanPreview");
}

void PanPreview::ini_standard_page(orv::Preview &preview)
{
    setMargins(0, 0, 0, 0);
    preview.ini();
    add(preview.widget_preview(), true);
}

// A preview's widget calls back into its preview: it goes first, while the member still lives.
PanPreviewHex::~PanPreviewHex()
{
    delete preview.widget_preview();
}

void PanPreviewHex::on_zoom(bool bigger)
{
    orv::Logger::logFormatted<orv::DEBUG>("PanPreviewHex::on_zoom, flagZoom:$", boolText(bigger));
    int size = preview.font_size();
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
