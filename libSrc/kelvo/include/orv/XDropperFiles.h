#pragma once

#include <orv/XEventListener.h>

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QString>
#include <QUrl>

#include <functional>
#include <vector>

namespace orv {

// Files dropped on a widget of class T, reported through four listener lists. The widget accepts
// drops and forwards Qt's drop, drag-enter, drag-leave and drag-move events to the four slots.
// Drops are taken as copies: only the paths are read, so the source must never delete its files.
template<typename T>
class XDropperFiles
{
public:
    XEventListener<std::function<void(const std::vector<QString> &)>> listenerDroppedFiles;
    XEventListener<std::function<void(const QString &)>> listenerDroppedFile;
    XEventListener<std::function<void(const QFileInfo &)>> listenerDroppedFileInfo;
    XEventListener<std::function<void(const std::vector<QFileInfo> &)>> listenerDroppedFileInfos;

    XDropperFiles &operator=(XDropperFiles &&other)
    {
        owner = other.owner;
        listenerDroppedFiles.swapListeners(other.listenerDroppedFiles);
        listenerDroppedFile.swapListeners(other.listenerDroppedFile);
        listenerDroppedFileInfo.swapListeners(other.listenerDroppedFileInfo);
        listenerDroppedFileInfos.swapListeners(other.listenerDroppedFileInfos);
        return *this;
    }

protected:
    // No operation reads the owner; the framework's widgets pass null.
    explicit XDropperFiles(T *widget = nullptr)
        : owner(widget)
    { }
    ~XDropperFiles() = default;
    XDropperFiles(const XDropperFiles &) = delete;
    XDropperFiles &operator=(const XDropperFiles &) = delete;

    virtual void x_dropEvent(QDropEvent *e)
    {
        const QMimeData *data = e->mimeData();
        if (!data || !data->hasUrls())
            return;
        std::vector<QString> paths;
        std::vector<QFileInfo> infos;
        for (const QUrl &url : data->urls()) {
            const QString path = url.toLocalFile().trimmed();
            if (path.isEmpty())
                continue;
            paths.push_back(path);
            infos.emplace_back(path);
        }
        if (paths.empty()) {
            e->ignore();
            return;
        }
        e->setDropAction(Qt::CopyAction);
        e->accept();
        listenerDroppedFile.fire(paths.front());
        listenerDroppedFiles.fire(paths);
        listenerDroppedFileInfo.fire(infos.front());
        listenerDroppedFileInfos.fire(infos);
    }
    // Every drag is welcome as it enters, as a copy.
    virtual void x_dragEnterEvent(QDragEnterEvent *e)
    {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    }
    virtual void x_dragLeaveEvent(QDragLeaveEvent *e) { e->accept(); }
    virtual void x_dragMoveEvent(QDragMoveEvent *e)
    {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    }

    T *owner;
};

} // namespace orv

// One of Qt's drag and drop handlers handing its event on to the mix-in's x_ handler.
#define ORV_DROPPER_FILES_FORWARD(handler, Event) \
    void handler(Event *event) override \
    { \
        this->x_##handler(event); \
    }

// Inside the class of a widget that mixes in XDropperFiles: Qt's four drag and drop handlers,
// each handing its event on to the mix-in.
#define ORV_DROPPER_FILES_EVENTS \
    ORV_DROPPER_FILES_FORWARD(dragEnterEvent, QDragEnterEvent) \
    ORV_DROPPER_FILES_FORWARD(dragMoveEvent, QDragMoveEvent) \
    ORV_DROPPER_FILES_FORWARD(dragLeaveEvent, QDragLeaveEvent) \
    ORV_DROPPER_FILES_FORWARD(dropEvent, QDropEvent)
