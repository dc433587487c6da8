#include <orv/XMLTreeComponent.h>
#include <orv/XMLTreeConfig.h>
#include <orv/XNode.h>
#include <orv/XPainter.h>
#include <orv/XRendererLine.h>
#include <orv/XTools.h>

#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>

using orv::XMLTreeComponent;
using orv::XNode;
using orv::XPainter;
using orv::XRendererLine;

namespace {

const bool freshLogger = orvtest::installFreshLoggerPerTest();

QIcon solidIcon(QColor color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

bool close(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 64 && std::abs(a.green() - b.green()) <= 64
        && std::abs(a.blue() - b.blue()) <= 64;
}

// root / mid / leaf, each with one child but the leaf; the component shows all three lines and
// paints with the worked layout's values: line height 18, no icon renderer.
struct Fixture
{
    Fixture()
    {
        root.reset(XNode::createRoot("root", QString(), nullptr));
        mid = root->createNode("mid", QString(), nullptr);
        leaf = mid->createNode("leaf", QString(), nullptr);
        tree.setFont(orv::XTools::getMonoFont(14));
        orv::XMLTreeConfig &cfg = tree.cfg();
        cfg.xOffsetSign = 0;
        cfg.xOffsetIcon = 20;
        cfg.xOffsetText = 20;
        cfg.yOffsetSign = 1;
        cfg.bg = Qt::white;
        cfg.vg = Qt::black;
        cfg.iconPlus = solidIcon(Qt::green);
        cfg.iconMinus = solidIcon(Qt::magenta);
        cfg.iconDefault = solidIcon(Qt::cyan);
        tree.showXMLNode(root.get());
        tree.expand(leaf, true);
        image.fill(Qt::white);
    }

    // Row row drawn into the line (0, 40, 300, 18) of a white 300 x 100 image.
    void draw(int row)
    {
        XPainter painter(&image);
        painter.setFont(tree.font());
        tree.getXRendererLine()->drawLine(painter, QRect(0, 0, 300, 100), QRect(0, 40, 300, 18),
                                          QPoint(), orv::LINE_POS_OTHER, row);
    }

    QColor at(int x, int y) const { return image.pixelColor(x, y); }
    int count(QColor color) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == color;
        }
        return n;
    }

    // The leftmost and topmost pixel darker than mid grey inside the box.
    QPoint firstInk(const QRect &box) const
    {
        QPoint first(INT_MAX, INT_MAX);
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    first.setX(std::min(first.x(), x));
                    first.setY(std::min(first.y(), y));
                }
            }
        }
        return first;
    }

    std::unique_ptr<XNode> root;
    XNode *mid;
    XNode *leaf;
    XMLTreeComponent tree;
    QImage image {300, 100, QImage::Format_ARGB32};
};

} // namespace

TEST(XRendererLine, WorkedLayout)
{
    Fixture f;
    ASSERT_EQ(f.tree.get_line_height(), 18);
    f.tree.getXRendererLine()->setIconRenderer(nullptr);
    f.draw(2); // the leaf at depth 2: no sign, text at x 60 from y 42
    EXPECT_EQ(f.at(44, 48), QColor(Qt::white));
    const QPoint ink = f.firstInk(QRect(0, 40, 300, 18));
    EXPECT_GE(ink.x(), 60);
    EXPECT_LE(ink.x(), 62);
    EXPECT_GE(ink.y(), 42);

    // Depth 1 with a collapsed child: the sign (10 x 10) at (20, 44).
    f.tree.getModel()->getAt(1)->setCollapsed(true);
    f.image.fill(Qt::white);
    f.draw(1);
    EXPECT_EQ(f.at(20, 44), QColor(Qt::green));
    EXPECT_EQ(f.at(29, 53), QColor(Qt::green));
    EXPECT_EQ(f.at(19, 44), QColor(Qt::white));
    EXPECT_EQ(f.at(30, 44), QColor(Qt::white));
    EXPECT_EQ(f.at(20, 54), QColor(Qt::white));
    EXPECT_GE(f.firstInk(QRect(31, 40, 269, 18)).x(), 40);

    // The root line is expanded: the minus sign at x 0.
    f.image.fill(Qt::white);
    f.draw(0);
    EXPECT_EQ(f.at(0, 44), QColor(Qt::magenta));
}

TEST(XRendererLine, IconsAndCrosses)
{
    struct Case
    {
        const char *what, *attributes;
        bool red, blue;
    };
    // The icon sits at (iconX, y + dy) = (60, 44), 16 x 16; antialiased lines blend their edges,
    // so the crosses are counted by their tint.
    const Case cases[] = {
        {"plain icon", "", false, false},
        {"disabled: red cross of width 3", "enabled=\"false\"", true, false},
        {"hidden: blue cross of width 1", "visible=\"false\"", false, true},
        {"both crosses, the blue on top", "enabled=\"false\" visible=\"false\"", true, true},
        {"enabled and visible: no cross", "enabled=\"true\" visible=\"true\"", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.leaf->fromString(QString::fromUtf8(c.attributes), false, false);
        QColor penAfterIcon;
        f.tree.setIconRenderer([&penAfterIcon](XPainter &p, orv::FLAT_NODE_STATE state,
                                               const XNode *n, const QIcon &icon,
                                               const QPoint &at) {
            XRendererLine::drawIconDefault(p, state, n, icon, at);
            penAfterIcon = p.pen().color();
        });
        f.draw(2);
        int red = 0, blue = 0, cyan = 0;
        for (int y = 44; y <= 60; ++y) {
            for (int x = 60; x <= 76; ++x) {
                const QColor px = f.at(x, y);
                red += px.red() > 150 && px.green() < 100 && px.blue() < 100;
                // Blue, or mostly blue blended into the icon's cyan or into the red cross.
                blue += px.blue() > 100 && px.green() < 200 && px.red() < 150;
                cyan += px == QColor(Qt::cyan);
            }
        }
        // Width 3 against width 1: the red cross covers far more pixels.
        EXPECT_EQ(red > 40, c.red) << red;
        EXPECT_EQ(blue > 10, c.blue) << blue << " red " << red;
        if (c.red && !c.blue) {
            EXPECT_EQ(blue, 0);
        }
        EXPECT_GT(cyan, 60) << cyan; // the icon shows between the arms
        EXPECT_EQ(penAfterIcon, QColor(Qt::black));
        // The text follows the icon at iconX + xOffsetText.
        EXPECT_GE(f.firstInk(QRect(79, 40, 221, 18)).x(), 80);
    }
}

TEST(XRendererLine, MapperAndEmptyIconRenderer)
{
    struct NullMapper : orv::IconMapper
    {
        QIcon mapIcon(const XNode *) override { return QIcon(); }
    };
    struct RedMapper : orv::IconMapper
    {
        QIcon mapIcon(const XNode *) override { return solidIcon(Qt::red); }
    };
    Fixture f;
    NullMapper none;
    f.tree.setIconMapper(&none);
    f.draw(2);
    EXPECT_EQ(f.at(62, 46), QColor(Qt::cyan)); // a null mapping keeps the type icon
    RedMapper red;
    f.tree.setIconMapper(&red);
    EXPECT_EQ(f.tree.getIconMapper(), &red);
    f.draw(2);
    EXPECT_EQ(f.at(62, 46), QColor(Qt::red));

    // Without an icon renderer the text moves onto the icon's place.
    f.tree.setIconRenderer(nullptr);
    f.image.fill(Qt::white);
    f.draw(2);
    EXPECT_EQ(f.count(Qt::red), 0);
    const QPoint ink = f.firstInk(QRect(0, 40, 300, 18));
    EXPECT_GE(ink.x(), 60);
    EXPECT_LT(ink.x(), 70);
}

TEST(XRendererLine, StateColours)
{
    Fixture f;
    orv::XMLTreeConfig &cfg = f.tree.cfg();
    cfg.bgMouseOver = Qt::darkGray;
    cfg.vgMouseOver = Qt::white;
    cfg.colBGMouseDrag = Qt::darkBlue;
    cfg.colVGMouseDrag = Qt::yellow;
    cfg.bgSelect = QColor(0, 0, 200);
    cfg.vgSelect = QColor(255, 0, 0);
    f.tree.setIconRenderer(nullptr);
    orv::XMLFlatNode *line = f.tree.getModel()->getAt(2);
    struct Case
    {
        const char *what;
        unsigned bits;
        QColor background, text;
    };
    const Case cases[] = {
        {"hovered", orv::FLAT_NODE_MOUSE_OVER, Qt::darkGray, Qt::white},
        {"drag target over hover", orv::FLAT_NODE_MOUSE_OVER | orv::FLAT_NODE_DRAG_OVER,
         Qt::darkBlue, Qt::yellow},
        {"selected under the pointer", orv::FLAT_NODE_MOUSE_OVER | orv::FLAT_NODE_SELECTED,
         QColor(0, 0, 200), QColor(255, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        line->setMouseOver(c.bits & orv::FLAT_NODE_MOUSE_OVER);
        line->setDragOver(c.bits & orv::FLAT_NODE_DRAG_OVER);
        line->setSelected(c.bits & orv::FLAT_NODE_SELECTED);
        f.image.fill(Qt::white);
        f.draw(2);
        // The state background spans the paint width at the line's rows.
        EXPECT_EQ(f.at(1, 40), c.background);
        EXPECT_EQ(f.at(299, 57), c.background);
        EXPECT_EQ(f.at(299, 58), QColor(Qt::white));
        // Glyph pixels come close to the pen; antialiasing blends their edges.
        bool textColour = false;
        for (int y = 42; y < 58 && !textColour; ++y) {
            for (int x = 60; x < 120 && !textColour; ++x)
                textColour = close(f.at(x, y), c.text);
        }
        EXPECT_TRUE(textColour);
    }
}

TEST(XRendererLine, RowsOutsideTheModelDrawNothing)
{
    Fixture f;
    orvtest::LogCapture log;
    f.draw(3);
    f.draw(-1);
    const std::vector<std::string> lines = log.stop();
    EXPECT_TRUE(orvtest::anyLineContains(lines, "XRendererLine::drawLine - index:3"));
    EXPECT_TRUE(orvtest::anyLineContains(lines, "ModelFlatNodes::getAt, index problem:-1"));
    EXPECT_EQ(f.firstInk(QRect(0, 0, 300, 100)), QPoint(INT_MAX, INT_MAX));
}

TEST(XRendererLine, HighLighterSeesTextAndLine)
{
    struct Recorder : orv::HighLighter
    {
        void highLight(XPainter &, const QString &text, const QRect &line) override
        {
            texts << text;
            lines.push_back(line);
        }
        QStringList texts;
        std::vector<QRect> lines;
    };
    Fixture f;
    Recorder recorder;
    f.tree.getXRendererLine()->setHighLighter(&recorder);
    f.leaf->setString("k", "v");
    f.draw(2);
    EXPECT_EQ(recorder.texts, QStringList {f.leaf->toStringForQTreeView()});
    ASSERT_EQ(recorder.lines.size(), 1u);
    EXPECT_EQ(recorder.lines[0], QRect(0, 40, 300, 18));
}
