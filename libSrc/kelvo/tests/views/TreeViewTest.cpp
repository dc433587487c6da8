// The tree view base: index lists, middle click as double click, the context of the row last
// pressed, the first expansion, header sections.
#include "GuiTestSupport.h"
#include "LogRecorder.h"

#include <orv/XTreeView.h>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Two top rows with two children each, four columns.
struct Fixture
{
    // The window is shown at a fixed size and the pending events are run, so the rows are laid out
    // before a test asks where they are.
    Fixture()
    {
        model.setColumnCount(4);
        for (int r = 0; r < 2; ++r) {
            auto *top = new QStandardItem(QStringLiteral("top%1").arg(r));
            for (int c = 0; c < 2; ++c)
                top->appendRow(new QStandardItem(QStringLiteral("child%1").arg(c)));
            model.appendRow(top);
        }
        view.setModel(&model);
        view.resize(300, 200);
        view.show();
        QCoreApplication::processEvents();
    }
    // The view gives its rectangles in viewport coordinates, which is why the tests send their
    // clicks to the viewport and not to the view.
    QPoint centreOf(const QModelIndex &index) { return view.visualRect(index).center(); }

    // Declared before the view, so it is destroyed after it and the view does not outlive its
    // model.
    QStandardItemModel model;
    orv::XTreeView view;
};

} // namespace

TEST(XTreeView, MiddleClickFiresDoubleClickedForTheRow)
{
    Fixture f;
    const QModelIndex row1 = f.model.index(1, 0);
    QModelIndex heard;
    int count = 0;
    f.view.listenerDoubleClicked += [&](const QModelIndex &i) {
        heard = i;
        ++count;
    };
    QTest::mouseClick(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, f.centreOf(row1));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(heard, row1);
}

TEST(XTreeView, RightClickGivesTheRowLastPressed)
{
    Fixture f;
    const QModelIndex row0 = f.model.index(0, 0);
    std::vector<std::string> order;
    QModelIndex pressed, context;
    f.view.listenerPressed += [&](const QModelIndex &i) {
        order.push_back("pressed");
        pressed = i;
    };
    f.view.listenerContextMenu += [&](const QModelIndex &i) {
        order.push_back("context");
        context = i;
    };
    QTest::mouseClick(f.view.viewport(), Qt::RightButton, Qt::NoModifier, f.centreOf(row0));
    EXPECT_EQ(order, (std::vector<std::string> {"pressed", "context"}));
    EXPECT_EQ(pressed, row0);
    EXPECT_EQ(context, row0);
    // On empty space the earlier row's index still comes.
    context = QModelIndex();
    // A release alone, with no press before it, so the remembered row is not replaced. The two
    // collapsed rows end well above y 190, so the point lies on empty space.
    QTest::mouseRelease(f.view.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(150, 190));
    EXPECT_EQ(context, row0);
}

TEST(XTreeView, FirstExpandedFiresOnceAfterTheFirstExpansion)
{
    Fixture f;
    int expanded = 0, first = 0;
    f.view.listenerExpanded += [&](const QModelIndex &) {
        ++expanded;
    };
    f.view.listenerFirstExpanded += [&]() {
        ++first;
    };
    f.view.expand(f.model.index(0, 0));
    f.view.expand(f.model.index(1, 0));
    EXPECT_EQ(expanded, 2);
    // Both expansions have been heard by now, but no events have run since, so the delayed notice
    // cannot have come yet.
    EXPECT_EQ(first, 0) << "the notice comes about 200 ms later";
    orvtest::processFor(400);
    EXPECT_EQ(first, 1);
}

TEST(XTreeView, HeaderFieldsRefuseALongListAndHideAShorterOne)
{
    Fixture f;
    QHeaderView *h = f.view.header();
    ASSERT_EQ(h->count(), 4);
    orvtest::LogCapture capture;
    // Four entries for four sections are already too many: the whole list is refused and no
    // section is hidden. Three entries pass, so at least one section stays visible.
    f.view.hideHeaderFields({0, 1, 2, 3});
    for (int s = 0; s < 4; ++s)
        EXPECT_FALSE(h->isSectionHidden(s)) << s;
    f.view.hideHeaderFields({1, 2, 3});
    EXPECT_FALSE(h->isSectionHidden(0));
    EXPECT_TRUE(h->isSectionHidden(1));
    EXPECT_TRUE(h->isSectionHidden(3));
    f.view.showHeaderFields({1});
    EXPECT_FALSE(h->isSectionHidden(1));
    // Section 1 comes back with a width of 200, not with a width of zero.
    EXPECT_EQ(h->sectionSize(0), 200);
    // The one line comes from the refused list. The accepted hide and show calls log nothing under
    // this prefix.
    EXPECT_EQ(capture.stop(QStringLiteral("XTreeView::")),
              std::vector<std::string> {"XTreeView::hideHeaderFields, index 4, we have 4 items"});
}

TEST(XTreeView, NoModelGivesInvalidIndexes)
{
    // No model is set here, and both lookups must still answer with an invalid index.
    orv::XTreeView view;
    EXPECT_FALSE(view.currentSelection().isValid());
    EXPECT_FALSE(view.indexAt(0, 0).isValid());
}

TEST(XTreeView, BackgroundRuleCarriesTheColourName)
{
    orv::XTreeView view;
    view.setBackground(QColor(0xf3, 0xe7, 0xe3));
    EXPECT_TRUE(view.styleSheet().contains(QStringLiteral(".QTreeView")));
    EXPECT_TRUE(view.styleSheet().contains(QStringLiteral("#f3e7e3")))
        << view.styleSheet().toStdString();
}
