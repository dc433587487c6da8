#include "prog/OpenWithFile.h"

#include "prog/MapOpenWith.h"

#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/StoredFile.h>
#include <orv/XFileNotices.h>
#include <orv/XNode.h>

#include <memory>

using namespace orv;

namespace orvFinder {

bool OpenWithFile::is_open_with_tree(const XNode *root)
{
    return root && root->isType(QStringLiteral("OVOpenWithInterface"));
}

bool OpenWithFile::keep_damaged_aside(const QFileInfo &file, const char *caller,
                                      std::unique_ptr<XNode> *parsed)
{
    if (parsed)
        parsed->reset();
    const QString path = file.absoluteFilePath();
    const StoredFile::State state = StoredFile::check(path, StoredFile::maxTreeBytes);
    if (state == StoredFile::Missing)
        return true;
    // Only a regular file within the bound is opened: a FIFO would block the reader.
    QString damage = StoredFile::reason(path, state, StoredFile::maxTreeBytes);
    if (state == StoredFile::Regular) {
        std::unique_ptr<XNode> tree(XNode::parseFile(file));
        if (is_open_with_tree(tree.get())) {
            if (parsed)
                *parsed = std::move(tree);
            return true;
        }
        damage = QStringLiteral("does not read as programs to open files with");
    }
    const QString bad = StoredFile::keepDamaged(path);
    if (bad.isEmpty()) {
        Logger::logFormatted<ERROR>(
            "$, <<<$>>> does not parse and cannot be kept aside, not written",
            QString::fromLatin1(caller), path);
        XFileNotices::setAside(path, QString(), damage);
        return false;
    }
    Logger::logFormatted<WARNING>("$, <<<$>>> did not parse, kept as <<<$>>>",
                                  QString::fromLatin1(caller), path, bad);
    XFileNotices::setAside(path, bad, damage);
    return true;
}

bool OpenWithFile::transact(const QFileInfo &file, const std::function<bool(XNode *)> &edit)
{
    const QFileInfo fresh(file.absoluteFilePath());
    if (fresh.exists()) {
        if (!keep_damaged_aside(fresh, "OpenWithFile::transact"))
            return false;
        if (QFileInfo::exists(fresh.absoluteFilePath()))
            return XNode::transact(fresh, edit);
    }
    Logger::logFormatted<INFO>("OpenWithFile::transact, writing <<<$>>> anew",
                               fresh.absoluteFilePath());
    std::unique_ptr<XNode> root(XNode::createRoot("OVOpenWithInterface", QString(), nullptr));
    MapOpenWith::write_into(root.get());
    return root->saveNodeToXml(fresh, QString());
}

} // namespace orvFinder
