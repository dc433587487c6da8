#pragma once

#include "EventLoopWait.h"
#include "MainWindow.h"
#include "ShownWindow.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/details/WinDetails.h"
#include "gui/previews/XContainerPreviews.h"
#include "gui/results/PanelResults.h"
#include "gui/win/SearchNoteLabel.h"
#include "gui/win/WinFinder.h"

#include <orv/PreviewAscii.h>
#include <orv/XBrowser.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XDateEdit.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XPanelStacked.h>
#include <orv/XPathLabel.h>
#include <orv/XTableViewClassic.h>
#include <orv/XTools.h>
#include <orv/XTreeViewFiles.h>

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace orvtest {

// The search page's fields, row by row: content and scope, name and NOT patterns, the time and
// size rows with both fields of their range operators.
inline std::vector<QWidget *> searchFields(orvFinder::WinFinder *win)
{
    return {win->combo_filter_content,
            win->combo_scope,
            win->combo_pattern,
            win->combo_not_pattern,
            win->combo_time,
            win->date1,
            win->date2,
            win->combo_size,
            win->editSize1,
            win->editSize2};
}

// A pixel of a field as it is painted now, away from its text: the right end of the text area.
inline QColor fieldPixel(QWidget *field)
{
    QRect area = field->rect();
    if (auto *combo = qobject_cast<QComboBox *>(field))
        area = combo->lineEdit()->geometry();
    else if (auto *date = qobject_cast<QDateEdit *>(field))
        area = date->findChild<QLineEdit *>()->geometry();
    return field->grab().toImage().pixelColor(area.right() - 6, area.center().y());
}

// Every thread of the global pool kept busy until the end of the scope, so that a scan started
// meanwhile waits in the pool's queue: a stop then lands in the scan on a machine of any speed.
class HeldPool
{
public:
    HeldPool()
        : count(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int i = 0; i < count; ++i) {
            // The semaphores outlive this object until the last task has let go of them.
            QThreadPool::globalInstance()->start([gates = gates] {
                gates->started.release();
                gates->open.acquire();
            });
        }
    }
    ~HeldPool() { gates->open.release(count); }
    HeldPool(const HeldPool &) = delete;
    HeldPool &operator=(const HeldPool &) = delete;

    // Once every thread is held; tasks queued before keep the threads a while.
    bool wait() const
    {
        return waitFor([&] { return gates->started.available() == count; });
    }

private:
    struct Gates
    {
        QSemaphore started;
        QSemaphore open;
    };
    const int count;
    std::shared_ptr<Gates> gates = std::make_shared<Gates>();
};

// The main window's search as the window tests drive it on the virtual display: keys to the
// focused widget, typing, the find button, the note of the search page and the result rows. The
// test opens win; the window is closed after each test.
class SearchWindowXvfb : public ::testing::Test
{
protected:
    // The window on folder at size, shown and active, with the filter switches of filterFlags
    // (none by default).
    void open(const QString &folder, QSize size = QSize(1200, 600), unsigned filterFlags = 0)
    {
        mainWindowNode()->setUInt(QStringLiteral("filterFlags"), filterFlags);
        win = openMainWindow(folder);
        win->resize(size);
        ASSERT_TRUE(showActive(win));
        ASSERT_TRUE(waitFor([&] { return selected() == folder; }));
    }

    QString selected() const { return win->tree()->selectedFile().absoluteFilePath(); }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *details = qobject_cast<orvFinder::WinDetails *>(w))
                details->close();
        }
        if (win) {
            win->on_escape_key();
            waitFor([&] { return !win->is_search_busy(); });
            win->close();
        }
        waitDeleted(win);
        winFinderConfig.countThreads = 8;
    }

    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : win.data(), Qt::Key(k), modifiers);
    }

    // The text of a line edit replaced as a user does it: select all, type.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // Alt+C, the content field shown and focused.
    void showContentField()
    {
        key(Qt::Key_C, Qt::AltModifier);
        ASSERT_TRUE(waitFor([&] { return win->combo_filter_content->isVisible(); }));
    }

    // A content search of query as a user runs it: the content field (Alt+C), the query typed,
    // the find button; returns once the result page is up.
    void searchContent(const QString &query)
    {
        if (!win->combo_filter_content->isVisible())
            showContentField();
        type(win->combo_filter_content->lineEdit(), query);
        clickFind();
        ASSERT_TRUE(waitIdle());
        ASSERT_EQ(win->search_state, 4u);
    }

    // A button of a page by its text.
    static orv::XButton *button(QWidget *page, const QString &text)
    {
        for (orv::XButton *b : page->findChildren<orv::XButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }

    QString cell(int row, int column) const
    {
        return win->results()->table()->model()->index(row, column).data().toString();
    }

    int rowOf(const QString &name) const
    {
        QAbstractItemModel *model = win->results()->table()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == name)
                return r;
        return -1;
    }

    // The file window of a result row, opened by a double click on the row as a user opens it;
    // null when none came.
    orvFinder::WinDetails *openFileWindow(int row)
    {
        orv::XTableViewClassic *table = win->results()->table();
        const QModelIndex index = table->model()->index(row, 0);
        table->scrollTo(index);
        const QPoint at = table->visualRect(index).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        orvFinder::WinDetails *details = nullptr;
        waitFor([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<orvFinder::WinDetails *>(w); d && d->isVisible())
                    details = d;
            return details != nullptr;
        });
        return details;
    }

    QString summaryText() const { return win->results()->summaryBrowser()->toPlainText(); }

    // The text preview beside the result table.
    orv::PreviewAscii *textPreview() const
    {
        return dynamic_cast<orv::PreviewAscii *>(
            win->results()->previews()->preview_by_extension(QStringLiteral("txt")));
    }

    void clickFind() { QTest::mouseClick(win->buttonFind, Qt::LeftButton); }

    bool waitIdle()
    {
        const bool idle = waitFor([&] { return !win->is_search_busy(); });
        spin(50);
        return idle;
    }

    // The note the search page shows, empty when none is shown. The label's own state, not
    // isVisible(): on a result page the whole search page is hidden, and a note left over must
    // still count.
    QString note() const
    {
        return win->labelSearchNote->isHidden() ? QString() : win->labelSearchNote->text();
    }

    // The regular-expression switch beside the content field.
    orv::XButton *regexButton() const
    {
        for (orv::XButton *b : win->rowContent->findChildren<orv::XButton *>())
            if (b->toolTip() == orv::xt(QStringLiteral("Regular Expressions")))
                return b;
        return nullptr;
    }

    // The names of the result rows once the search has come to rest, sorted; empty when the
    // content search found nothing.
    QStringList rows()
    {
        EXPECT_TRUE(waitFor([&] {
            return !win->is_search_busy()
                && (win->stack_top()->isCurrentWidget(win->pageScanResult)
                    || win->stack_top()->isCurrentWidget(win->pageContentResult));
        })) << "state "
            << win->search_state << ", note " << note().left(200).toStdString();
        QStringList names;
        if (win->stack_top()->isCurrentWidget(win->pageContentResult) && win->search_state == 4
            && !win->buttonContentResults->isEnabled())
            return names;
        QAbstractItemModel *model = win->results()->table()->model();
        for (int r = 0; model && r < model->rowCount(); ++r)
            names << model->index(r, 0).data().toString();
        names.sort();
        return names;
    }

    void backToTheSearchPage()
    {
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return win->stack_top()->isCurrentWidget(win->pageSearch); }));
    }

    // Whether part, in the text a shown label of page paints, is painted up to its last
    // character: it ends inside its label and the window, and the window's picture has ink under
    // it.
    bool painted(QWidget *page, const QString &part) const
    {
        for (QLabel *label : page->findChildren<QLabel *>()) {
            const QString text = paintedText(label);
            const int at = text.indexOf(part);
            // A tool tip's label is a window of its own.
            if (!label->isVisible() || label->window() != win || at < 0)
                continue;
            const QFontMetrics metrics(label->font());
            const QRect area = label->contentsRect();
            const QString upTo = text.left(at + part.size());
            const int end = area.left() + metrics.horizontalAdvance(upTo);
            const int last = area.left() + metrics.horizontalAdvance(upTo.chopped(1));
            const QRect cell(label->mapTo(win, QPoint(last, area.top())),
                             label->mapTo(win, QPoint(end - 1, area.bottom())));
            if (end > area.right() + 1 || cell.right() >= win->width())
                return false;
            const QImage picture = win->grab().toImage();
            const QRect whole(label->mapTo(win, QPoint()), label->size());
            return hasInk(picture, cell, background(picture, whole));
        }
        return false;
    }

    // The text a label paints: a path label's with its path shortened to the label's width.
    static QString paintedText(QLabel *label)
    {
        if (auto *pathLabel = qobject_cast<orv::XPathLabel *>(label))
            return pathLabel->shownText();
        return label->text();
    }

    QPointer<orvFinder::WinFinder> win;

private:
    // The colour most of the area has.
    static QRgb background(const QImage &picture, const QRect &area)
    {
        std::map<QRgb, int> counts;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ++counts[picture.pixel(x, y)];
        QRgb most = 0;
        int n = -1;
        for (const auto &c : counts)
            if (c.second > n)
                most = c.first, n = c.second;
        return most;
    }

    static bool hasInk(const QImage &picture, const QRect &cell, QRgb paper)
    {
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (qGray(picture.pixel(x, y)) + 40 < qGray(paper)
                    || qGray(picture.pixel(x, y)) > qGray(paper) + 40)
                    return true;
        return false;
    }
};

} // namespace orvtest
