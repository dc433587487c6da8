/*
 * Exercises a tree of drawn components that lives inside one QWidget: finding components by path,
 * measuring and laying them out, turning mouse events into clicks, selection and painting. Most of
 * the interaction tests start from Tree, whose constructor also runs the layout, because hit
 * testing and drawing depend on the bounds it sets. Mouse events are built by send and handed
 * straight to the content panel, so no window has to be shown. Layout tests use Box instead of
 * real buttons, which makes the expected sizes independent of fonts.
 */
#include "LogRecorder.h"
#include "QtPrinters.h"

#include <orv/LWContentPanel.h>
#include <orv/LWLabel.h>
#include <orv/LWPanel.h>
#include <orv/XPainter.h>
#include <orv/XTools.h>

#include <QImage>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orv::LW;

namespace {

// A component of a fixed preferred size.
class Box : public Component
{
public:
    explicit Box(QSize s)
        : pref(s)
    { }
    QSize prefSize() override { return pref; }
    QString type() override { return QStringLiteral("Box"); }
    QSize pref;
};

bool send(ContentPanel &panel, QEvent::Type type, QPoint pos)
{
    // A release carries NoButton as its pressed buttons, as Qt reports it once the only held
    // button is up; the button that caused the event stays the left one.
    QMouseEvent e(type, pos, Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    return panel.handle_event(&e);
}

// Where a component lies in the host.
QPoint centreInHost(ContentPanel &panel, Component *c)
{
    // Bounds are relative to the parent, so each panel on the way up adds its corner. The content
    // panel adds position instead, because its own bounds start at 0,0 wherever it lies in the
    // host.
    QPoint p = c->bounds.center();
    for (Panel *up = c->parent(); up; up = up->parent())
        p += up == &panel ? panel.position : up->bounds.topLeft();
    return p;
}

// A content panel with a panel "box" holding the buttons ok and cancel and a label.
struct Tree
{
    Tree()
        : content(&host)
    {
        content.setLayoutVert(10, QMargins(10, 10, 10, 10));
        box = content.add(new Panel);
        box->setName(QStringLiteral("box"));
        box->setLayoutHorz(10, QMargins(0, 0, 0, 0));
        ok = box->add(new Button);
        ok->setName(QStringLiteral("ok"));
        ok->setText(QStringLiteral("OK"));
        cancel = box->add(new Button);
        cancel->setName(QStringLiteral("cancel"));
        cancel->setText(QStringLiteral("Cancel"));
        label = box->add(new Label);
        label->setText(QStringLiteral("text"));
        content.setFont(orv::XTools::getMonoFont(14));
        host.resize(400, 300);
        // Lays the tree out, with the font already set. Without this call the bounds that
        // centreInHost relies on would not be there.
        content.on_resize(host.size());
    }
    // Declared before content, which is constructed with its address and has to be destroyed
    // before it.
    QWidget host;
    ContentPanel content;
    Panel *box;
    Button *ok;
    Button *cancel;
    Label *label;
};

} // namespace

TEST(Lightweight, PathQueries)
{
    Tree t;
    struct Case
    {
        const char *query;
        Component *expected;
    };
    const Case cases[] = {
        {"", nullptr}, // empty: nothing
        {".", t.box}, // the panel asked
        {"/", &t.content}, // the root
        {"/ContentPanel", &t.content},
        {"/Panel", nullptr}, // the root has another type
        {"/ContentPanel/Panel@box/Button@ok", t.ok},
        {"/ContentPanel/Panel/Button@cancel", t.cancel}, // no name: the first match
        {"/ContentPanel/Panel@box/Button", t.ok},
        {"/ContentPanel/Panel@box/Label", t.label},
        {"/ContentPanel/Panel@other/Button@ok", nullptr}, // no match
        {"/ContentPanel/Panel@box/Slider", nullptr}, // unknown type
        {"/ContentPanel//Panel@box", t.box}, // an empty token is skipped
        {"/ContentPanel/Panel@box/Button@ok/Label", nullptr}, // below a non-panel
    };
    // Every query is asked of box, not of the root, so the matches for paths with a leading '/'
    // show that such a path starts at the root whichever panel is asked.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(t.box->query(QString::fromLatin1(c.query)), c.expected);
    }
    EXPECT_EQ(t.ok->createQuery(), QStringLiteral("/ContentPanel/Panel@box/Button@ok"));
    // The round trip: the path a component gives for itself leads back to the same object.
    for (Component *c : {static_cast<Component *>(t.ok), static_cast<Component *>(t.cancel),
                         static_cast<Component *>(t.box)}) {
        SCOPED_TRACE(c->createQuery().toStdString());
        EXPECT_EQ(t.content.query(c->createQuery()), c);
    }

    orvtest::LogCapture capture;
    EXPECT_EQ(t.ok->root(), &t.content);
    // Without a leading '/' a query is relative; apart from '.', that gives null and a log line,
    // even though box itself would match the name.
    EXPECT_EQ(t.box->query(QStringLiteral("Panel@box")), nullptr);
    EXPECT_EQ(
        capture.stop(QStringLiteral("Panel::")),
        std::vector<std::string> {"Panel::fromTokens, relative queries actually not supported"});
}

TEST(Lightweight, TextsOfTheComponents)
{
    Label label;
    EXPECT_EQ(label.toString(), QStringLiteral("Label"));
    label.setText(QStringLiteral("hi"));
    label.bounds = QRect(0, 0, 30, 12);
    // The text identifies a component only while it has no name: once the name is set below, '@l'
    // takes the place of 'hi'.
    EXPECT_EQ(label.toString(), QStringLiteral("Label 'hi', size:30,12"));
    label.setName(QStringLiteral("l"));
    EXPECT_EQ(label.toString(), QStringLiteral("Label@l, size:30,12"));
    Button button;
    EXPECT_EQ(button.toString(), QStringLiteral("Button"));
    EXPECT_EQ(button.margins, QMargins(6, 4, 6, 4));
    EXPECT_EQ(button.widthBorder, 0);
    Spacer spacer;
    EXPECT_EQ(spacer.toString(), QStringLiteral("Spacer"));
    EXPECT_TRUE(spacer.is_can_grow_width());
    EXPECT_TRUE(spacer.is_can_grow_height());
    EXPECT_EQ(spacer.prefSize(), QSize(10, 10));
    Panel panel;
    EXPECT_EQ(panel.toString(), QStringLiteral("Panel"));
    panel.setArgs(QStringLiteral("p"));
    EXPECT_EQ(panel.toString(), QStringLiteral("Panel@p"));
    EXPECT_EQ(panel.type_name(), QStringLiteral("Panel@p"));
    Component plain;
    EXPECT_EQ(plain.toString(), QStringLiteral("Component"));
    EXPECT_TRUE(plain.is_visible());
    EXPECT_TRUE(plain.eatsMouseEvents());
    EXPECT_EQ(plain.margins, QMargins(10, 10, 10, 10));
    EXPECT_EQ(plain.background, QColor(222, 222, 222, 120));
    // No usable font and no parent: the monospace font of 14 pixels.
    EXPECT_EQ(plain.font().pixelSize(), 14);
}

TEST(Lightweight, PreferredSizes)
{
    QWidget host;
    Panel empty;
    empty.setLayoutHorz(10, QMargins(3, 4, 5, 6));
    auto *hidden = empty.add(new Box(QSize(50, 50)));
    hidden->set_visible(false);
    // A hidden child adds neither its size nor a distance, so only the margins remain: 3 + 5 wide
    // and 4 + 6 high.
    EXPECT_EQ(empty.prefSize(), QSize(8, 10));

    // A distance follows the last visible child while an invisible one stands behind it.
    Panel row;
    row.setLayoutHorz(10, QMargins(1, 1, 1, 1));
    row.add(new Box(QSize(20, 5)));
    row.add(new Box(QSize(30, 8)));
    Component *last = row.add(new Box(QSize(40, 40)));
    EXPECT_EQ(row.prefSize(), QSize(1 + 20 + 10 + 30 + 10 + 40 + 1, 1 + 40 + 1));
    last->set_visible(false);
    // The hidden box loses its 40 pixels but the distance before it stays, giving 72 by 10.
    // Dropping that distance would shift the sizes of rows with hidden ends.
    EXPECT_EQ(row.prefSize(), QSize(1 + 20 + 10 + 30 + 10 + 1, 1 + 8 + 1));

    Panel column;
    column.setLayoutVert(5, QMargins(0, 0, 0, 0));
    column.add(new Box(QSize(20, 5)));
    column.add(new Box(QSize(30, 8)));
    EXPECT_EQ(column.prefSize(), QSize(30, 5 + 5 + 8));

    orvtest::LogCapture capture;
    Panel other;
    // A layout type outside the known ones is logged and leaves the panel without a layout; a
    // later call with a valid type still works.
    other.setArgs(Layout::TypeLayout(7), 3, QMargins());
    EXPECT_EQ(other.layout(), nullptr);
    other.setArgs(Layout::Horizontal, 3, QMargins());
    ASSERT_NE(dynamic_cast<LayoutHorz *>(other.layout()), nullptr);
    EXPECT_EQ(other.layout()->distance, 3);
    EXPECT_EQ(capture.stop(QStringLiteral("Panel::setArgs")),
              std::vector<std::string> {"Panel::setArgs, layout <7>  not supported"});
}

TEST(Lightweight, ExtraRoomIsSharedByGrowableComponents)
{
    QWidget host;
    host.resize(400, 300);
    struct Case
    {
        int spare;
        int extraEach;
    };
    // 1 spare pixel gives nothing; 7 over two growable components give 3 each.
    for (const Case c : {Case {1, 0}, Case {7, 3}, Case {0, 0}}) {
        SCOPED_TRACE(c.spare);
        ContentPanel content(&host);
        content.setLayoutHorz(0, QMargins(0, 0, 0, 0));
        Component *a = content.add(new Box(QSize(20, 10)));
        Component *b = content.add(new Box(QSize(30, 10)));
        content.add(new Box(QSize(5, 10)));
        a->set_can_grow_width(true);
        b->set_can_grow_width(true);
        content.sizeContent = QSize(55 + c.spare, 10);
        content.do_layout();
        // The preferred widths add up to 55. With 7 spare pixels, 7 / 2 = 3 go to each growable
        // box, so a is 23 wide and b starts at 23 with 33; the odd pixel is given to nobody.
        EXPECT_EQ(a->bounds, QRect(0, 0, 20 + c.extraEach, 10));
        EXPECT_EQ(b->bounds, QRect(20 + c.extraEach, 0, 30 + c.extraEach, 10));
    }
    // An invalid stored size lays the tree out at its preferred size.
    ContentPanel content(&host);
    content.setLayoutHorz(0, QMargins(2, 2, 2, 2));
    content.add(new Box(QSize(20, 10)));
    content.do_layout();
    EXPECT_EQ(content.bounds, QRect(0, 0, 24, 14));

    // A nested panel grows by the extra of every growable component in it.
    ContentPanel outer(&host);
    outer.setLayoutVert(0, QMargins(0, 0, 0, 0));
    auto *inner = outer.add(new Panel);
    inner->setLayoutHorz(0, QMargins(0, 0, 0, 0));
    inner->add(new Box(QSize(10, 10)))->set_can_grow_width(true);
    inner->add(new Box(QSize(10, 10)))->set_can_grow_width(true);
    outer.sizeContent = QSize(40, 10);
    outer.do_layout();
    // The count reaches into nested panels. The spare 40 - 20 = 20 pixels over two boxes give 10
    // each, so inner takes both shares and grows to 40, and its second box starts at 20.
    EXPECT_EQ(outer.count_can_grow_width(), 2u);
    EXPECT_EQ(inner->bounds, QRect(0, 0, 40, 10));
    EXPECT_EQ(inner->children()[1]->bounds, QRect(20, 0, 20, 10));
}

TEST(Lightweight, ResizePlacesTheTreeBottomRight)
{
    QWidget host;
    host.resize(400, 300);
    ContentPanel content(&host);
    content.setLayoutHorz(0, QMargins(0, 0, 0, 0));
    content.add(new Box(QSize(100, 40)));
    QResizeEvent resize(QSize(400, 300), QSize(0, 0));
    EXPECT_FALSE(content.dispatchEvent(&host, &resize));
    // The tree keeps 10 pixels from the right and bottom edges: 400 - 100 - 10 = 290 and 300 - 40
    // - 10 = 250.
    EXPECT_EQ(content.position, QPoint(290, 250));
    EXPECT_EQ(content.bounds, QRect(0, 0, 100, 40));

    // A resize function places and sizes the tree itself, once more in the layout.
    int calls = 0;
    // Since it runs twice for one resize, such a function has to set its values from the host's
    // size and not add to the old ones.
    content.functionResize = [&calls](ContentPanel *p, const QSize &s) {
        ++calls;
        p->sizeContent = QSize(s.width(), 40);
        p->position = QPoint(0, s.height() - 40);
    };
    content.on_resize(QSize(400, 300));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(content.position, QPoint(0, 260));
    EXPECT_EQ(content.bounds, QRect(0, 0, 400, 40));
}

TEST(Lightweight, PressAndReleaseMakeAClick)
{
    Tree t;
    int okClicks = 0;
    int cancelClicks = 0;
    int boxClicks = 0;
    t.ok->listenerClicked += [&] {
        ++okClicks;
    };
    t.cancel->listenerClicked += [&] {
        ++cancelClicks;
    };
    t.box->listenerClicked += [&] {
        ++boxClicks;
    };
    const QPoint onOk = centreInHost(t.content, t.ok);
    const QPoint onCancel = centreInHost(t.content, t.cancel);

    // Buttons do not eat the events: the host's own listeners still see them.
    EXPECT_FALSE(send(t.content, QEvent::MouseButtonPress, onOk));
    EXPECT_EQ(t.content.pressed(), t.ok);
    EXPECT_TRUE(t.ok->is_hoover());
    send(t.content, QEvent::MouseButtonRelease, onOk);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(t.content.pressed(), nullptr);

    // Press on one button, release on the other: no click.
    send(t.content, QEvent::MouseButtonPress, onOk);
    send(t.content, QEvent::MouseButtonRelease, onCancel);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(cancelClicks, 0);
    // The hover follows the pointer even when the release makes no click.
    EXPECT_TRUE(t.cancel->is_hoover());
    EXPECT_FALSE(t.ok->is_hoover());

    // A release outside clicks nothing and forgets the press.
    send(t.content, QEvent::MouseButtonPress, onOk);
    // The tree sits at the lower right of the host, so 1,1 lies outside it.
    send(t.content, QEvent::MouseButtonRelease, QPoint(1, 1));
    EXPECT_EQ(t.content.pressed(), nullptr);
    EXPECT_EQ(okClicks, 1);

    // A label is never the hit: the panel holding it is clicked.
    const QPoint onLabel = centreInHost(t.content, t.label);
    send(t.content, QEvent::MouseButtonPress, onLabel);
    send(t.content, QEvent::MouseButtonRelease, onLabel);
    // Exactly one: the earlier click on ok was not passed up to the box holding it.
    EXPECT_EQ(boxClicks, 1);

    // Moving outside clears the hover.
    send(t.content, QEvent::MouseMove, onOk);
    EXPECT_EQ(t.content.hover(), t.ok);
    send(t.content, QEvent::MouseMove, QPoint(1, 1));
    EXPECT_EQ(t.content.hover(), nullptr);
    EXPECT_FALSE(t.ok->is_hoover());

    // An invisible content panel sees nothing.
    t.content.set_visible(false);
    send(t.content, QEvent::MouseButtonPress, onOk);
    EXPECT_EQ(t.content.pressed(), nullptr);
}

TEST(Lightweight, SelectionAndGroups)
{
    Tree t;
    t.ok->set_selectable(true);
    t.cancel->set_selectable(true);
    // Outside a group, clicking a selectable button toggles it, so the second click takes the
    // selection away again.
    t.ok->clicked();
    EXPECT_TRUE(t.ok->is_selected());
    t.ok->clicked();
    EXPECT_FALSE(t.ok->is_selected());

    GroupSelectable moved;
    moved.add(t.ok);
    moved.add(t.cancel);
    // The buttons were added while the group was still the object moved, yet their clicks must now
    // reach group. A link that kept the old object's address would break the checks below.
    GroupSelectable group(std::move(moved));
    std::vector<Component *> selected;
    group.listenerSelected += [&](Component *c) {
        selected.push_back(c);
    };
    t.ok->clicked();
    t.cancel->clicked();
    EXPECT_FALSE(t.ok->is_selected());
    EXPECT_TRUE(t.cancel->is_selected());
    // Each click reports the newly selected button; ok losing its selection to cancel is not
    // reported.
    EXPECT_EQ(selected, (std::vector<Component *> {t.ok, t.cancel}));
}

TEST(Lightweight, DrawsBackgroundAndSelectedButton)
{
    Tree t;
    t.content.background = Qt::white;
    t.ok->set_selected(true);
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        // The inner scope ends the painter before the pixels are read.
        orv::XPainter painter(&image);
        t.content.draw(painter);
    }
    const QPoint onOk = centreInHost(t.content, t.ok);
    // Two pixels in is still within the 10 pixel margin, where nothing but the background is
    // drawn.
    EXPECT_EQ(QColor(image.pixel(t.content.position + QPoint(2, 2))), QColor(Qt::white));
    // Selected colour over the white background, near the button's corner.
    const QPoint corner =
        onOk - QPoint(t.ok->bounds.width() / 2 - 1, t.ok->bounds.height() / 2 - 1);
    // The point must stay clear of the button's text. For a width of 40 the centre is column 19
    // and 40 / 2 - 1 = 19 leads back to column 0.
    EXPECT_EQ(QColor(image.pixel(corner)), QColor(QStringLiteral("#2F6B32")));
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(Qt::black));
}
