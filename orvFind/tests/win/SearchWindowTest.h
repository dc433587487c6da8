#pragma once

// A main window on a virtual display for the search tests, driven with key and mouse events.

#include "EventLoopWait.h"
#include "MainWindow.h"
#include "ShownWindow.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/details/WinDetails.h"
#include "gui/results/PanelResults.h"
#include "gui/win/WinFinder.h"

#include <orv/XBrowser.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XTableViewClassic.h>
#include <orv/XTools.h>
#include <orv/XTreeViewFiles.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace orvtest {

class SearchWindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *details = qobject_cast<orvFinder::WinDetails *>(w))
                details->close();
        }
        if (win) {
            win->on_escape_key();
            orvtest::waitFor([&] { return !win->is_search_busy(); });
            win->close();
        }
        orvtest::waitDeleted(win);
        winFinderConfig.countThreads = 8;
    }

    // The window on folder at size, shown and active, with the filter switches of filterFlags.
    void open(const QString &folder, QSize size, unsigned filterFlags = 0)
    {
        orvtest::mainWindowNode()->setUInt(QStringLiteral("filterFlags"), filterFlags);
        win = orvtest::openMainWindow(folder);
        win->resize(size);
        ASSERT_TRUE(orvtest::showActive(win));
        ASSERT_TRUE(orvtest::waitFor([&] { return win->tree()->selectedFile().exists(); }));
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : win.data(), k, modifiers);
    }

    // Alt+C, the content field shown and focused.
    void showContentField()
    {
        key(Qt::Key_C, Qt::AltModifier);
        ASSERT_TRUE(orvtest::waitFor([&] { return win->combo_filter_content->isVisible(); }));
    }

    // The text of a line edit replaced as a user does it: select all, type.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    void clickFind() { QTest::mouseClick(win->buttonFind, Qt::LeftButton); }

    // A button of a page by its text.
    static orv::XButton *button(QWidget *page, const QString &text)
    {
        for (orv::XButton *b : page->findChildren<orv::XButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }

    // The regular-expression switch beside the content field.
    orv::XButton *regexButton() const
    {
        for (orv::XButton *b : win->rowContent->findChildren<orv::XButton *>())
            if (b->toolTip() == orv::xt(QStringLiteral("Regular Expressions")))
                return b;
        return nullptr;
    }

    bool waitIdle()
    {
        const bool idle = orvtest::waitFor([&] { return !win->is_search_busy(); });
        orvtest::spin(50);
        return idle;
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

    QString summaryText() const { return win->results()->summaryBrowser()->toPlainText(); }

    QPointer<orvFinder::WinFinder> win;
};

} // namespace orvtest
