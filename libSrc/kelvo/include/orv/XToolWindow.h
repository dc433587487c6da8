#pragma once

#include <orv/XMainWindow.h>
#include <orv/kelvo_export.h>

namespace orv {

// A main window that the framework counts as a tool window (the log and statistics windows): the
// final close of the application's last window does not wait for it, and its own close only runs
// its close listeners.
class ORV_KELVO_EXPORT XToolWindow : public XMainWindow
{
    Q_OBJECT

public:
    explicit XToolWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~XToolWindow() override;

    QString orvType() override;
    bool isToolWindow() override;

protected:
    void cleanupBeforeFinalClose() override;
};

} // namespace orv
