/*
 * Builds two windows around the application's result panel and logs what the user does in it. Both
 * setup methods call buildContent, which creates the panel and the summary label and returns them
 * through its reference parameters, and then attach their listeners to the panel and its table.
 * Until setup has run, both member pointers are null. The window in pd always shows hits, while
 * the one in pdScan leaves that to its caller.
 */
#include "basic/WinResult.h"

#include "gui/results/PanelResults.h"

#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XButton.h>
#include <orv/XLabel.h>
#include <orv/XMainPanel.h>
#include <orv/XTableViewClassic.h>

using namespace orv;
using orvFinder::FileResult;
using orvFinder::PanelResults;

namespace testOrvFinder {

namespace {

// The content panel with the result panel (built with its mode) above a row of the summary
// label and "&end".
void buildContent(XTestWindow &window, bool hits, PanelResults *&panel, XLabel *&label)
{
    XMainPanel *content = window.createContentPanel(true);
    panel = new PanelResults;
    // Set before the panel's setup, which relies on the mode being known.
    panel->flagHits = hits;
    content->add(panel, true);
    panel->setup();
    XPanel *row = content->createPanelHorizontal(false);
    label = row->createLabelGrowable(QString(), false);
    // The listener holds a reference to the window; the button sits in that window's own content,
    // so it is not clicked after the window is gone.
    row->createButton(QStringLiteral("&end"), QString())->listenerClick.add([&window] {
        window.close();
    });
}

void logContextFile(const QFileInfo &file)
{
    Logger::logFormatted<DEBUG>("WinResult::setup, context menu for <$>", qt::toString(file));
}

} // namespace

namespace pd {

WinResult::WinResult()
    : XTestWindow(nullptr, Qt::WindowFlags())
{ }

WinResult::~WinResult() = default;

void WinResult::setup()
{
    buildContent(*this, true, panelResults, labelSummary);
    panelResults->table()->listenerRowSelected.add([](int row) {
        Logger::logFormatted<DEBUG>("ROW SEL - RESULT");
        Logger::logFormatted<DEBUG>("WinResult::setup, row $ selected", row);
    });
    panelResults->listenerContextMenuFile.set(logContextFile);
    panelResults->listenerContextMenuResult.set([](const FileResult &result) {
        Logger::logFormatted<DEBUG>("WinResult::setup, context menu for <$>",
                                    result.hits_as_string());
    });
}

} // namespace pd

namespace pdScan {

WinResult::WinResult()
    : XTestWindow(nullptr, Qt::WindowFlags())
{ }

WinResult::~WinResult() = default;

void WinResult::setup(int mode)
{
    // Any value other than 0, a negative one included, turns hits on.
    buildContent(*this, mode != 0, panelResults, labelSummary);
    panelResults->table()->listenerRowSelected.add(
        [](int row) { Logger::logFormatted<DEBUG>("WinResult::setup, row $ selected", row); });
    // Unlike the window in pd, this one sets no handler for the context menu of a result.
    panelResults->listenerContextMenuFile.set(logContextFile);
    // Replaces the panel's own double-click action: the row is only logged.
    panelResults->table()->listenerDoubleClicked.set([](const QModelIndex &index) {
        // An invalid index would report row -1 and column -1, so it gets a text of its own.
        const QString text = index.isValid()
            ? xprintF("row:$, column:$", index.row(), index.column())
            : QStringLiteral("QModelIndex-not-valid");
        Logger::logFormatted<DEBUG>("WinResult::setup, double click <$>", text);
    });
}

} // namespace pdScan

} // namespace testOrvFinder
