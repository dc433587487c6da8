#include "gui/details/PanPreview.h"

#include <orv/Preview.h>

#include <QBoxLayout>

namespace orvFinder {

PanPreview::PanPreview()
    : orv::XPanel(true)
{
    setMargins(0, 0, 0, 0);
    setSpacing(0);
}

PanPreview::~PanPreview() = default;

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
    QWidget *widget = preview.widget_preview();
    if (!widget)
        return;
    add_widget(widget);
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->setStretchFactor(widget, 1);
}

} // namespace orvFinder
