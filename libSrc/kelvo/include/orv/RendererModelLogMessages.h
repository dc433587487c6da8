#pragma once

#include <orv/BasicScrollChild.h>
#include <orv/kelvo_export.h>

#include <atomic>
#include <memory>

class QPaintEvent;
class QPoint;

namespace orv {

class Config_XLogWindow;
class ModelLogMessageGui;
class RendererLine;
class XLogWindow;

// The scrolled list of the log window: paints only the visible rows of the shown messages.
class ORV_KELVO_EXPORT RendererModelLogMessages : public BasicScrollChild
{
    Q_OBJECT

public:
    RendererModelLogMessages(ModelLogMessageGui &model, XLogWindow &window);
    ~RendererModelLogMessages() override;

    int getRows() const override;
    int getColumns() const override;
    unsigned getLinesPerClientRect() const override;
    QString toString() const override;

    void fromConfig(const Config_XLogWindow &config);
    // May be negative or beyond the last row; callers check.
    int rowAt(const QPoint &position) const;
    void scrollRelative(int lines);
    void scrollToLastLine();
    int getFirstShownRow() const { return firstShownRow.load(); }
    int getLastShownRow() const { return lastShownRow.load(); }
    RendererLine *getRendererLine() const { return line.get(); }

    ModelLogMessageGui &model;
    XLogWindow &window;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<RendererLine> line;
    std::atomic<int> firstShownRow {-1};
    std::atomic<int> lastShownRow {-1};
};

} // namespace orv
