#pragma once

#include <orv/BasicScrollChild.h>
#include <orv/kelvo_export.h>

#include <QByteArray>
#include <QColor>
#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>

class QPaintEvent;
class QSvgRenderer;

namespace orv {

class XPainter;

// The seven colours of the hex view; the defaults are the light set.
struct ORV_KELVO_EXPORT HexViewColors
{
    QColor background {Qt::white};
    QColor text {Qt::black};
    QColor rowBackground {Qt::white};
    // Black reads on the light set's blue, white does not.
    QColor hoverText {Qt::black};
    QColor hoverBackground {QStringLiteral("#288dcd")};
    QColor addressBackground {230, 230, 230};
    QColor asciiBackground {230, 230, 230};

    // The set of the framework's dark style.
    static HexViewColors dark();
};

namespace hexViewer {

// Lines of bytes.
template<typename T>
class NodeModel
{
public:
    virtual ~NodeModel() = default;
    virtual uint64_t size() const = 0;
    virtual T getAt(unsigned line) const = 0;
    virtual bool isEmpty() const = 0;
};

// 16 bytes a line over memory it does not own (a mapped file or a memory file).
class ORV_KELVO_EXPORT MemMapModel : public NodeModel<QByteArray>
{
public:
    uint64_t size() const override;
    // The last line may be shorter.
    QByteArray getAt(unsigned line) const override;
    bool isEmpty() const override;
    void setMemory(const char *memory, uint64_t count);
    void clear();

    const char *pMem = nullptr;
    const char *pLast = nullptr;
    uint64_t countBytes = 0;
    const unsigned bytesPerLine = 16;
};

// Formats and draws one line: address, hex bytes, ASCII.
class ORV_KELVO_EXPORT LinePainter
{
public:
    // The text of a line as shown, before horizontal scrolling; limit is set on the line that
    // marks the end of a mapping cut at 2,000,000,000 bytes.
    QString lineText(unsigned line, QString *address, QString *hexPart, bool *limit) const;
    void paintLine(XPainter &painter, const QFontMetrics &metrics, const QRect &row,
                   const QPoint &mouse, unsigned line, int h);

    NodeModel<QByteArray> *model = nullptr;
    int rowHeight = 10;
    int rowSpacing = 0;
    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;
    bool separator = false;
    HexViewColors colors;
    // The text of the line last painted under the mouse.
    QString textHovered;
};

// The self-drawing dump inside a scroll pane; only the visible lines are formatted.
class ORV_KELVO_EXPORT LineComponent : public BasicScrollChild
{
    Q_OBJECT

public:
    LineComponent();
    ~LineComponent() override;

    int getRows() const override;
    int getColumns() const override;
    unsigned getLinesPerClientRect() const override;
    QString toString() const override;

    void set_model(NodeModel<QByteArray> *m);
    // False with an ERROR line when the file is no SVG picture.
    bool set_svg_default_image(const QString &path);
    bool has_svg_image() const;

    LinePainter linePainter;
    NodeModel<QByteArray> *model = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<QSvgRenderer> svg;
};

} // namespace hexViewer
} // namespace orv
