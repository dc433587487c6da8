#pragma once

#include <orv/XTestWindow.h>

namespace orv {
class KernelGUI;
class XMainPanel;
} // namespace orv

namespace testKelvo {

// A test window showing one text, with an "OK" button that closes it.
class WindowText : public orv::XTestWindow
{
public:
    WindowText(orv::KernelGUI &kernel, const QString &text);
    ~WindowText() override;

private:
    orv::XMainPanel *content = nullptr;
};

// Shows text in a WindowText and runs the main loop; its result.
int show_text_window(orv::KernelGUI &kernel, const QString &text);

} // namespace testKelvo
