#pragma once

#include <orv/XEventListener.h>

#include <QFileInfo>
#include <QString>

#include <functional>
#include <vector>

// The files the user went to in the main window, back and forward; its listeners are told when
// the way back or forward opens or closes. GUI thread only.
class History : public orv::XEventListener<std::function<void()>>
{
public:
    enum STATE : quint32 {
        NOT_ENABLED = 0,
        PREV = 2,
        NEXT = 4,
        NOT_INITIALIZED = 0xFFFFFFFFu,
    };

    // A file that does not exist is refused with an ERROR line. A visit after stepping back
    // drops the way forward.
    void addFile(const QFileInfo &file);
    // The file at the new position; an empty file info when there is none.
    QFileInfo get_prev();
    QFileInfo get_next();
    void reset();
    // No change beyond the last entry; the caller then calls update_state.
    void set_index(unsigned i);
    void update_state();

    bool is_prev() const { return state != NOT_INITIALIZED && (state & PREV); }
    bool is_next() const { return state != NOT_INITIALIZED && (state & NEXT); }
    unsigned index() const { return indexFile; }
    unsigned count() const { return unsigned(arFiles.size()); }
    const std::vector<QFileInfo> &files() const { return arFiles; }
    quint32 get_state() const { return state; }
    QString state_as_string() const;

private:
    std::vector<QFileInfo> arFiles;
    unsigned indexFile = 0;
    quint32 state = NOT_INITIALIZED;
};
