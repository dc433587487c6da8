/*
 * Turns a block of memory into the rows of a hex dump and paints the ones in view. MemMapModel
 * cuts the block into lines, LinePainter formats and draws one line, and LineComponent picks the
 * range of lines from the scroll position and the widget's height. The model borrows its memory,
 * so whoever calls setMemory must keep the block alive until the model is cleared or given another
 * one. Painting also records the text of the row under the mouse.
 */
#include <orv/HexViewer.h>

#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/XPainter.h>
#include <orv/XScrollPane.h>

#include <QPaintEvent>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdio>

namespace orv {

HexViewColors HexViewColors::dark()
{
    HexViewColors c;
    c.background = QColor(QStringLiteral("#232629"));
    c.text = Qt::white;
    c.rowBackground = QColor(QStringLiteral("#232629"));
    c.hoverText = Qt::white;
    c.hoverBackground = QColor(QStringLiteral("#1e729c"));
    c.addressBackground = QColor(QStringLiteral("#2d3339"));
    c.asciiBackground = QColor(QStringLiteral("#2d3339"));
    return c;
}

namespace hexViewer {

uint64_t MemMapModel::size() const
{
    // Rounds up, so a partly filled last line counts: 33 bytes at 16 per line give (33 + 15) / 16
    // = 3.
    return countBytes == 0 ? 0 : (countBytes + bytesPerLine - 1) / bytesPerLine;
}

QByteArray MemMapModel::getAt(unsigned line) const
{
    if (!pMem) {
        Logger::logFormatted<WARNING>("MemMapModel::getAt, pMem == null");
        return QByteArray();
    }
    if (line >= size()) {
        Logger::logFormatted<TEST>("MemMapModel::index problem, index:$, size():$", line,
                                   qulonglong(size()));
        return QByteArray();
    }
    const uint64_t start = uint64_t(line) * bytesPerLine;
    const uint64_t count = std::min<uint64_t>(bytesPerLine, countBytes - start);
    return QByteArray(pMem + start, int(count));
}

bool MemMapModel::isEmpty() const
{
    // Emptiness is judged by the pointer, not by the count, so an owner with no bytes to show has
    // to call clear().
    return pMem == nullptr;
}

void MemMapModel::setMemory(const char *memory, uint64_t count)
{
    pMem = memory;
    countBytes = count;
    pLast = memory ? memory + count - 1 : nullptr;
}

void MemMapModel::clear()
{
    pMem = nullptr;
    pLast = nullptr;
    countBytes = 0;
}

// Builds one row as address, two spaces, sixteen hex cells, a space and the ASCII column. Each
// output pointer may be null. A line without data still yields an address followed by blanks.
QString LinePainter::lineText(unsigned line, QString *addressOut, QString *hexOut,
                              bool *limit) const
{
    int digits = 1;
    // The address width follows the number of decimal digits in the row count, with 8 as the
    // least. 125,000,000 rows give 9 digits.
    for (uint64_t n = model ? model->size() : 0; n >= 10; n /= 10)
        ++digits;
    digits = std::max(digits, 8);
    char format[16];
    std::snprintf(format, sizeof format, "%%0%dX", digits);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, unsigned(uint32_t(uint64_t(line) * 16)));
    QString address = QString::fromLatin1(buffer);
    address.insert(4, QLatin1Char('.'));

    const QByteArray bytes = model ? model->getAt(line) : QByteArray();
    QString hexPart;
    QString ascii;
    for (int i = 0; i < 16; ++i) {
        if (i < bytes.size()) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            std::snprintf(buffer, sizeof buffer, "%02X ", b);
            hexPart += QString::fromLatin1(buffer);
            // 0x7F is a control character like those below 0x20: a dot as well.
            ascii += (b >= 0x20 && b < 0x7F) ? QChar(b) : QLatin1Char('.');
        } else {
            // Three blanks, as wide as one hex cell, keep the ASCII column of a short last row in
            // line with the others.
            hexPart += QStringLiteral("   ");
        }
    }
    QString text = address + QStringLiteral("  ") + hexPart + QLatin1Char(' ') + ascii;
    bool isLimit = false;
    if (text.startsWith(QLatin1String("0773.593F0"))) {
        text = address + QStringLiteral("  LIMIT OF HEXVIEWER - 2GB reached");
        isLimit = true;
    }
    if (addressOut)
        *addressOut = address;
    if (hexOut)
        *hexOut = hexPart;
    if (limit)
        *limit = isLimit;
    return text;
}

void LinePainter::paintLine(XPainter &painter, const QFontMetrics &metrics, const QRect &row,
                            const QPoint &mouse, unsigned line, int h)
{
    QString address;
    QString hexPart;
    bool limit = false;
    QString text = lineText(line, &address, &hexPart, &limit);
    // Horizontal scrolling drops h characters from the left; the test avoids cutting past the end
    // of the text.
    text = h >= text.size() ? QString() : text.mid(h);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(row, colors.rowBackground);
    const int addressWidth = metrics.horizontalAdvance(address);
    painter.fillRect(QRect(row.topLeft(), QPoint(row.left() + addressWidth, row.bottom())),
                     colors.addressBackground);
    // Measured from the same pieces lineText joins, so the shading begins where the ASCII text
    // does. A change to the row layout there has to be repeated here.
    const int asciiStart =
        metrics.horizontalAdvance(address + QStringLiteral("  ") + hexPart + QLatin1Char(' '));
    painter.fillRect(QRect(QPoint(row.left() + asciiStart, row.top()), row.bottomRight()),
                     colors.asciiBackground);
    painter.setPen(colors.text);
    if (row.contains(mouse)) {
        painter.setPen(colors.hoverText);
        // Painted after the column shading so that the hover colour covers the whole row, and
        // before the text so that it does not hide it.
        painter.fillRect(row, colors.hoverBackground);
        textHovered = text;
    }
    painter.drawText(row, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    painter.restore();
    if (separator)
        painter.drawXLine(QPointF(row.bottomLeft()), QPointF(row.bottomRight()), 1.0, Qt::lightGray,
                          Qt::SolidLine);
    if (limit)
        painter.drawXLine(QPointF(row.bottomLeft()), QPointF(row.bottomRight()), 3.0, Qt::red,
                          Qt::SolidLine);
}

LineComponent::LineComponent()
    : svg(std::make_unique<QSvgRenderer>())
{
    setFocusPolicy(Qt::WheelFocus);
    listenerMouseMove += [this](const XMouseEvent &) {
        // The hovered row is found while painting, so a mouse move has to ask for a repaint.
        update();
    };
}

LineComponent::~LineComponent() = default;

void LineComponent::set_model(NodeModel<QByteArray> *m)
{
    model = m;
    // The component counts rows and the painter reads bytes, so both must hold the same model.
    linePainter.model = m;
}

int LineComponent::getRows() const
{
    if (!model)
        return 0;
    const int rowHeight = std::max(1, linePainter.rowHeight);
    const uint64_t n = model->size();
    const uint64_t v = uint64_t(std::max(0, height() / rowHeight));
    // If all lines fit, the count is returned as it is; otherwise it is the lines that do not fit,
    // plus two. With 100 lines and 20 fitting, the result is 82.
    return int(n > v ? n + 2 - v : n);
}

int LineComponent::getColumns() const
{
    return 74;
}

unsigned LineComponent::getLinesPerClientRect() const
{
    const int step = std::max(1, linePainter.rowHeight + linePainter.rowSpacing);
    const int free = height() - linePainter.marginTop - linePainter.marginBottom;
    // The extra one covers a row that is cut off at the bottom: 100 free pixels at 20 per row give
    // 6.
    return unsigned(std::max(0, free / step + 1));
}

QString LineComponent::toString() const
{
    return QStringLiteral("LineComponent");
}

bool LineComponent::set_svg_default_image(const QString &path)
{
    if (!svg->load(path) || !svg->isValid()) {
        Logger::logFormatted<ERROR>(
            "LineComponent::set_svg_default_image, cannot load_thumb <<<$>>>", path);
        // A fresh renderer drops whatever the failed load left, so has_svg_image() reports false
        // afterwards.
        svg = std::make_unique<QSvgRenderer>();
        return false;
    }
    return true;
}

bool LineComponent::has_svg_image() const
{
    return svg->isValid();
}

void LineComponent::paintEvent(QPaintEvent *event)
{
    XPainter painter(this);
    const QRect r = event->rect().adjusted(0, 0, -1, -1);
    painter.fillRect(r, linePainter.colors.background);
    painter.setPen(linePainter.colors.text);
    painter.setFont(font());
    if (model && !model->isEmpty()) {
        XScrollPane *pane = getScrollPane();
        const uint64_t first = pane ? uint64_t(std::max(0, getPosV())) : 0;
        // The range ends at the model's size, so scrolling to the end paints no rows past the
        // data.
        const uint64_t last = std::min<uint64_t>(first + getLinesPerClientRect(), model->size());
        const int h = pane ? std::max(0, getPosH()) : 0;
        const QFontMetrics metrics = painter.fontMetrics();
        const QPoint mouse = getCurrentMousePos();
        int y = linePainter.marginTop;
        for (uint64_t line = first; line < last; ++line) {
            const QRect row(linePainter.marginLeft, y,
                            r.width() - linePainter.marginRight - linePainter.marginLeft,
                            linePainter.rowHeight);
            linePainter.paintLine(painter, metrics, row, mouse, unsigned(line), h);
            y += linePainter.rowHeight + linePainter.rowSpacing;
        }
        painter.drawXRect(r, 1.0,
                          KernelGUI::isOrvStyleDark() ? QColor(Qt::cyan) : QColor(Qt::lightGray),
                          Qt::SolidLine);
        return;
    }
    if (svg->isValid())
        return;
    QFont f = painter.font();
    f.setPixelSize(28);
    painter.setFont(f);
    painter.drawText(50, 50, QStringLiteral("HEX View"));
    f.setPixelSize(18);
    painter.setFont(f);
    painter.drawText(50, 90, QStringLiteral("Default Previewer"));
}

} // namespace hexViewer
} // namespace orv
