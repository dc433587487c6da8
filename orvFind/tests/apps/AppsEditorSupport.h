#pragma once

// The applications editor over an open-with file in a temporary folder, boxes answered by script.

#include "EventLoopWait.h"
#include "TestDir.h"

#include "gui/apps/WinTreeEditorApps.h"
#include "gui/apps/XTreeViewGNodes.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/win/WinFinder.h"

#include <orv/XBox.h>

#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace appstest {

// less, a separator, Tools (grep, Inner (wc)) and an empty menu Other, with one binding.
inline const char *const appsFile = R"(<?xml version="1.0" encoding="UTF-8" ?>
<OVOpenWithInterface>
    <OpenWith name="less" openWith="/usr/bin/less" title="Less" >-N $(O_PATH)</OpenWith>
    <Separator/>
    <Menu title="Tools" toolTip="t" icon="/icons/tools.svg" >
        <OpenWith name="grep" openWith="grep" title="Grep" >-n x</OpenWith>
        <Menu title="Inner" >
            <OpenWith name="wc" openWith="wc" />
        </Menu>
    </Menu>
    <Menu title="Other" />
    <MapOpenWith>
        <OW ext="txt" owName="less" />
    </MapOpenWith>
</OVOpenWithInterface>
)";

// The tree as one line: applications by name, menus as [title](children), separators as "-".
inline QString shape(const orvFinder::GNode *node)
{
    QStringList out;
    for (const orvFinder::GNode *c : node->children) {
        if (const auto *ow = std::get_if<orvFinder::OpenWith>(&c->data))
            out << ow->name;
        else if (const auto *m = std::get_if<orvFinder::Menu>(&c->data))
            out << "[" + m->title + "](" + shape(c) + ")";
        else
            out << "-";
    }
    return out.join(' ');
}

// The first node of the tree with that application name or menu title.
inline orvFinder::GNode *find(orvFinder::GNode *node, const QString &label)
{
    for (orvFinder::GNode *c : node->children) {
        const auto *ow = std::get_if<orvFinder::OpenWith>(&c->data);
        const auto *m = std::get_if<orvFinder::Menu>(&c->data);
        if ((ow && ow->name == label) || (m && m->title == label))
            return c;
        if (orvFinder::GNode *below = find(c, label))
            return below;
    }
    return nullptr;
}

inline QString fileShape(const QString &path)
{
    std::unique_ptr<orvFinder::GNode> root(orvFinder::GModel::load_from_xml_file(QFileInfo(path)));
    return root ? shape(root.get()) : QStringLiteral("<unreadable>");
}

class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override { open(appsFile); }

    void open(const QByteArray &contents)
    {
        path = dir.createFile(QStringLiteral("apps.xml"), contents);
        winFinderConfig.openWithConfig = path;
        winFinderConfig.flagConfirmQuit = false;
        orv::XBox::clearAnswers();
        win = new orvFinder::WinTreeEditorApps();
        win->setup(orvFinder::getCreateNodeGuiApps());
        win->resize(800, 500);
        win->show();
        orvtest::spin(20);
    }

    void TearDown() override
    {
        orv::XBox::clearAnswers();
        delete win.data();
        orvtest::spin(20);
    }

    orvFinder::GNode *root() { return win->model().root_node(); }
    orvFinder::GNode *node(const QString &label) { return find(root(), label); }
    void select(const QString &label) { win->tree_view()->select_node(node(label)); }
    // Runs deferred deletions; true when the window is gone.
    bool closed()
    {
        // Outside a running event loop deferred deletions wait to be sent.
        return orvtest::waitFor(
            [this] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return win.isNull();
            },
            2000);
    }
    QStringList boxes() { return orv::XBox::scriptedBoxes(); }

    orvtest::TestDir dir;
    QString path;
    QPointer<orvFinder::WinTreeEditorApps> win;
};

} // namespace appstest
