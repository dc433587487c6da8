// Saves one file over and over, each time in a new state, and reports each finished save on
// standard output ("saved <n>"), until it is killed. The kill-during-save tests start it.
//   orv_save_loop bookmarks|config|openwith <file> <first state>
// State n is told by a text holding n, and its size differs from its neighbours'.

#include "gui/config/Bookmarks.h"
#include "gui/config/ConfigOrvFinder.h"
#include "prog/GModel.h"

#include <orv/KelvoTesting.h>
#include <orv/XNode.h>
#include <orv/XTree.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

bool saveBookmarks(const QString &path, long n)
{
    std::vector<Bookmark> list;
    for (long k = 0; k <= n % 50; ++k)
        list.push_back({QString("state %1").arg(n), QString("/bookmark/%1/%2").arg(n).arg(k)});
    orv::XTree tree;
    Bookmarks::to_tree(tree, list);
    return Bookmarks::save(tree, path);
}

bool saveConfig(const QString &path, long n)
{
    std::unique_ptr<orv::XNode> root(orv::XNode::createRoot("OrvaneEngine", QString(), nullptr));
    orv::XNode *app = root->getCreateNode("orvFind", QString(), nullptr)
                          ->getCreateNode("Application", QString(), nullptr);
    WinFinderConfig cfg;
    cfg.fontSize = static_cast<uint32_t>(n);
    cfg.startFolder = QString(int(n % 97), QLatin1Char('x'));
    cfg.toNode(app->getCreateNode("Config", QString(), nullptr));
    return orv::KelvoTesting::saveConfigTree(*root, path, QString("state %1").arg(n));
}

bool saveOpenWith(const QString &path, long n)
{
    orvFinder::GModel model;
    model.reset_root();
    for (long k = 0; k <= n % 20; ++k) {
        orvFinder::OpenWith ow;
        ow.name = QString("state-%1-%2").arg(n).arg(k);
        ow.program = "/usr/bin/true";
        model.append_child(model.root_node(), new orvFinder::GNode(orvFinder::GuiNode(ow)));
    }
    return model.save_to_xml_file(QFileInfo(path));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    const QString kind = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    for (long n = std::atol(argv[3]);; ++n) {
        const bool saved = kind == "bookmarks" ? saveBookmarks(path, n)
            : kind == "config"                 ? saveConfig(path, n)
                                               : saveOpenWith(path, n);
        if (!saved)
            return 3;
        std::printf("saved %ld\n", n);
        std::fflush(stdout);
    }
}
