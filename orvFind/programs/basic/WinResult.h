#pragma once

#include <orv/XTestWindow.h>

namespace orv {
class XLabel;
}
namespace orvFinder {
class PanelResults;
}

namespace testOrvFinder {

namespace pd {

// The window of "result_full_Window": the result panel of a content search and a summary label.
class WinResult : public orv::XTestWindow
{
public:
    WinResult();
    ~WinResult() override;

    void setup();

    orvFinder::PanelResults *panelResults = nullptr;
    orv::XLabel *labelSummary = nullptr;
};

} // namespace pd

namespace pdScan {

// The window of "result_scan_Window": the result panel of a plain scan and a summary label.
class WinResult : public orv::XTestWindow
{
public:
    WinResult();
    ~WinResult() override;

    // mode: the result panel's mode, 0 for scan results only.
    void setup(int mode);

    orvFinder::PanelResults *panelResults = nullptr;
    orv::XLabel *labelSummary = nullptr;
};

} // namespace pdScan

} // namespace testOrvFinder
