/*
 * Gives the widget tests a ready window, plus helpers that turn row numbers into mouse events and
 * pixels and turn nodes into strings. The constructor sets configuration and font before the
 * window is shown and hands over the document last. Points and pixels rest on the same sum,
 * borderTop + row * step(), with rows counted from the top of the widget, not from the first line
 * of the document. Events go straight to the tree, so a test can check their effect in the next
 * statement.
 */
#pragma once

// A small document shown in an XMLTreeComponent inside a shown XScrollPane, with fixed colours
// and geometry: borders 10, line height 18 (font size 14), line step 18 + lineDist.

#include <orv/XMLTreeComponent.h>
#include <orv/XMLTreeConfig.h>
#include <orv/XNode.h>
#include <orv/XScrollPane.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace orvtest {

// The name attribute makes the path of the first child "a@first"; queries find it as plain "a"
// too.
inline const char *const smallDocument =
    "<doc><a name=\"first\"><a1/><a2/></a><b><b1><b1x/></b1></b><c/></doc>";

struct TreeView
{
    explicit TreeView(const char *text = smallDocument, int lineDist = 0, int borderTop = 10)
        : doc(text ? orv::XNode::parseString(QString::fromUtf8(text)) : nullptr)
        , tree(new orv::XMLTreeComponent)
        , pane(std::make_unique<orv::XScrollPane>(tree))
    {
        auto *c = new orv::XMLTreeConfig;
        c->borderLeft = c->borderRight = c->borderBottom = 10;
        c->borderTop = borderTop;
        c->lineDist = lineDist;
        // Each line state has its own background, so a single pixel tells which one was painted.
        c->bg = Qt::white;
        c->vg = Qt::black;
        c->bgMouseOver = QColor(220, 220, 220);
        c->vgMouseOver = Qt::black;
        c->colBGMouseDrag = QColor(0, 120, 0);
        c->colVGMouseDrag = Qt::white;
        c->bgSelect = QColor(0, 0, 200);
        c->vgSelect = Qt::white;
        tree->setCfg(c, true);
        tree->setFont(orv::XTools::getMonoFont(14));
        pane->resize(400, 300);
        pane->show();
        // Kept in a member because a fatal gtest assertion cannot be used in a constructor.
        windowShown = QTest::qWaitForWindowExposed(pane.get());
        tree->showXMLNode(doc.get());
        // Tests therefore start with the root open: doc, a, b, c on rows 0 to 3.
        if (doc)
            tree->expand(doc.get(), true);
    }
    // The widgets go while doc is still alive, since the tree's lines point at its nodes.
    ~TreeView() { pane.reset(); }

    orv::XMLTreeConfig &cfg() const { return tree->cfg(); }
    int step() const { return tree->get_line_height() + cfg().lineDist; }
    // A point on the text of row row.
    QPoint at(int row) const { return QPoint(60, cfg().borderTop + row * step() + step() / 2); }
    // Needs a document. Paths start below the root, while "/doc" gives the root itself.
    orv::XNode *node(const char *path) const { return doc->query(QLatin1String(path)); }

    void click(int row, Qt::KeyboardModifiers mods = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton) const
    {
        QTest::mouseClick(tree, button, mods, at(row));
    }
    // A move with the left button held, as a drag sends it.
    void dragTo(int row) const
    {
        // A move has no button that caused it, only buttons held down, hence NoButton and then
        // LeftButton.
        QMouseEvent move(QEvent::MouseMove, at(row), tree->mapToGlobal(at(row)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree, &move);
    }
    void drag(int from, int to) const
    {
        QTest::mousePress(tree, Qt::LeftButton, Qt::NoModifier, at(from));
        dragTo(to);
        QTest::mouseRelease(tree, Qt::LeftButton, Qt::NoModifier, at(to));
    }

    // The lines as their node types, "+" for an expanded line with children.
    std::string lines() const
    {
        std::string out;
        for (const orv::XMLFlatNode *f : tree->getModel()->flatNodes) {
            if (!out.empty())
                out += ' ';
            out += f->node->getType().toStdString();
            // An opened leaf gets no mark, so its line reads the same before and after.
            if (!f->isCollapsed() && f->node->hasChildren())
                out += '+';
        }
        return out;
    }
    static std::string types(const std::vector<orv::XNode *> &nodes)
    {
        std::string out;
        for (const orv::XNode *n : nodes)
            out += (out.empty() ? "" : " ") + n->getType().toStdString();
        return out;
    }

    QImage image() const { return tree->grab().toImage(); }
    // A pixel of row row's line right of its text.
    QColor rowColour(const QImage &img, int row) const
    {
        // For row 2 with the default geometry y is 10 + 2 * 18 + 2 = 48.
        return img.pixelColor(tree->width() - 20, cfg().borderTop + row * step() + 2);
    }

    // doc, tree and pane are initialised in this order; pane needs the finished tree.
    std::unique_ptr<orv::XNode> doc;
    orv::XMLTreeComponent *tree;
    std::unique_ptr<orv::XScrollPane> pane;
    bool windowShown = false;
};

} // namespace orvtest
