/*
 * Builds a window with a growing text view above a row that holds the closing button, and runs the
 * kernel's main loop on it.
 */
#include "misc/WindowText.h"

#include <orv/KernelGUI.h>
#include <orv/XButton.h>
#include <orv/XMainPanel.h>
#include <orv/XPanel.h>
#include <orv/XTextView.h>

namespace testKelvo {

WindowText::WindowText(orv::KernelGUI &k, const QString &text)
    : orv::XTestWindow(k)
{
    content = createContentPanel(true);
    auto *view = content->add(new orv::viewText::XTextView, true);
    view->set_args(text, orv::XGrowableYes, 13, true);
    auto *row = content->add(new orv::XPanel, false);
    row->set_args(Qt::Horizontal, orv::XGrowableNo, QMargins(-1, -1, -1, -1), -1);
    row->createButton(QStringLiteral("OK"), QString())->listenerClick.add([this] { close(); });
    row->createSpacer();
}

WindowText::~WindowText() = default;

int show_text_window(orv::KernelGUI &kernel, const QString &text)
{
    // The window lives on this stack frame, so it exists during all of execute() and is destroyed
    // only after the loop has given its result.
    WindowText window(kernel, text);
    window.show();
    window.setBounds(50, 50, 800, 500);
    return kernel.execute();
}

} // namespace testKelvo
