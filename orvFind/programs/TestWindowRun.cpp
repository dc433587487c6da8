/*
 * Finishes a test window whose content is already built: adds the closing row, shows the window
 * and blocks in the kernel's event loop until that ends.
 */
#include "TestWindowRun.h"

#include <orv/KernelGUI.h>
#include <orv/XButton.h>
#include <orv/XPanel.h>
#include <orv/XTestWindow.h>

namespace testOrvFinder {

int end_row_and_run(orv::KernelGUI &kernel, orv::XTestWindow &window, orv::XPanel *row, int width,
                    int height)
{
    row->createSpacer();
    row->createButton(QStringLiteral("&end"), QString())->listenerClick.add([&window] {
        window.close();
    });
    window.setBounds(50, 50, width, height);
    window.show();
    return kernel.execute();
}

} // namespace testOrvFinder
