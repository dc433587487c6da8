// The plain-text editor's searches, line count, wheel direction and context menu.
#include <orv/XHighlighter.h>
#include <orv/XPlainTextEdit.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(XPlainTextEdit, CountFindSelectsTheLastMatch)
{
    orv::XPlainTextEdit edit("word one word two\nword three", "tip");
    EXPECT_EQ(edit.toolTip(), QStringLiteral("tip"));
    EXPECT_EQ(edit.countFind("word", true, QTextDocument::FindFlag(0)), 3u);
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("word"));
    // The first line has 17 characters and its line break sits at 17, so the third "word" starts
    // at 18.
    EXPECT_EQ(edit.textCursor().selectionStart(), 18);
    EXPECT_EQ(edit.countFind("word", false, QTextDocument::FindFlag(0)), 0u);
    // "two" starts at 14, before the match now selected at 18, so with true the search also
    // reaches text ahead of the cursor.
    EXPECT_TRUE(edit.jumpFind("two", true, QTextDocument::FindFlag(0)));
    EXPECT_FALSE(edit.jumpFind("absent", true, QTextDocument::FindFlag(0)));
    EXPECT_EQ(edit.linesCount(), 2u);
    EXPECT_EQ(orv::XPlainTextEdit().linesCount(), 1u) << "one empty block";
}

TEST(XPlainTextEdit, WheelDirectionAndMenuHook)
{
    orv::XPlainTextEdit edit;
    edit.resize(200, 100);
    std::vector<bool> forward;
    edit.listenerWheelForward += [&forward](bool f) {
        forward.push_back(f);
    };
    // One wheel notch each way, 120 being Qt's usual step; the negative one turns towards the
    // user. The events go to the viewport, which is where a scroll area receives its wheel input.
    for (int delta : {-120, 120}) {
        QWheelEvent e(QPointF(10, 10), edit.mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit.viewport(), &e);
    }
    EXPECT_EQ(forward, (std::vector<bool> {false, true})) << "towards the user is false";

    edit.functionContextMenu = [](QMenu *menu) {
        menu->addAction("extra");
    };
    // The hook runs while the menu is being built, so its action comes last. The test owns the
    // menu and deletes it.
    std::unique_ptr<QMenu> menu(edit.createContextMenu());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->actions().last()->text(), QStringLiteral("extra"));
}

namespace {

// Counts highlighted blocks instead of colouring them; the pattern is ignored, as only the number
// of calls matters.
class WordHighlighter : public orv::XHighlighter
{
public:
    using XHighlighter::XHighlighter;
    int blocks = 0;
    void setPattern(const QString &) override { }

protected:
    void highlightBlock(const QString &) override { ++blocks; }
};

} // namespace

TEST(XHighlighter, UpdateHighlightsEveryBlock)
{
    orv::XPlainTextEdit edit("a\nb\nc");
    WordHighlighter h(edit.document());
    // Starts from zero so that any highlighting done during construction is not counted; update
    // must then visit the three lines once each.
    h.blocks = 0;
    h.update();
    EXPECT_EQ(h.blocks, 3);
    EXPECT_TRUE(h.init());
    EXPECT_TRUE(h.isIgnoreCase());
    EXPECT_TRUE(h.isWholeWord());
}
