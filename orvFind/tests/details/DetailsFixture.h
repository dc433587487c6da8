#pragma once

// Files and results for the details window's tests: a text file with a known number of hits,
// found by the real engine, and a text page built as the window builds it.
#include "EventLoopWait.h"
#include "TestDir.h"

#include "find/OrvFind.h"
#include "gui/details/PanPreviewAsc.h"
#include "gui/details/PanelSearch.h"

#include <orv/XContentFilter.h>
#include <orv/XNode.h>
#include <orv/XPanel.h>
#include <orv/XTextView.h>

#include <QByteArray>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace orvtest {

// Lines of filler text with "needle" on every tenth of the first count * 10 lines.
inline QByteArray needleText(int count, int lines = 200)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i) {
        text += "line " + QByteArray::number(i);
        if (i % 10 == 0 && i / 10 < count)
            text += " needle";
        text += " two words here\n";
    }
    return text;
}

inline orv::find::XContentFilter filterFor(const QString &pattern, bool regEx = false)
{
    orv::find::XContentFilter filter;
    EXPECT_TRUE(filter.createSymbols(pattern, regEx));
    return filter;
}

// The engine's result for the pattern in the file.
inline orvFinder::FileResult resultFor(const QString &path, const QString &pattern)
{
    orv::find::XContentFilter filter = filterFor(pattern);
    return orvFinder::OrvFind::find(QFileInfo(path), filter);
}

// A text page as the details window builds it, its tool bar row beside it, the file open.
struct TextPage
{
    explicit TextPage(const QByteArray &text = needleText(5))
    {
        path = dir.createFile("page.txt", text);
        host.resize(900, 600);
        page = host.add(new orvFinder::PanPreviewAsc(), true);
        page->ini();
        page->restore_from_node(&node);
        row = host.createPanelHorizontal(false);
        page->set_panel_from_outside(row);
        page->open(QFileInfo(path));
        host.show();
        waitFor([this] { return page->textView->getTextViewModel() != nullptr; });
    }
    orvFinder::FileResult result(const QString &pattern) const { return resultFor(path, pattern); }
    orv::find::XRamLayerGroup &group() const { return page->textView->renderer.layerGroupSearch; }
    bool hasLayer(unsigned id) const { return group().contains_layer(id); }
    orv::find::XRamLayer &layer(unsigned id) const { return group().layer_by_ID(id); }
    // Types the pattern into panel n and runs its search to the end.
    bool search(unsigned n, const QString &pattern)
    {
        page->panSearch[n]->comboPattern->setEditText(pattern);
        page->on_search(page->panSearch[n]);
        return waitFor([this, n] { return !page->is_searching(n); });
    }

    TestDir dir;
    QString path;
    orv::XNode node;
    orv::XPanel host {true};
    orvFinder::PanPreviewAsc *page = nullptr;
    orv::XPanel *row = nullptr;
};

} // namespace orvtest
