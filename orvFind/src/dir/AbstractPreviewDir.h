#pragma once

#include <orv/FileTools.h>
#include <orv/Preview.h>
#include <orv/XEventListener.h>

#include <QFileInfo>
#include <QString>

#include <functional>
#include <unordered_set>

namespace orvFinder {

class ContextPreviews;

// The base of the two folder previews, the listing and the summary: what a main window listens
// to and sets on either of them.
class AbstractPreviewDir : public orv::Preview
{
public:
    using Extensions = std::unordered_set<QString, orv::QHashString>;

    AbstractPreviewDir();
    ~AbstractPreviewDir() override;

    unsigned int get_category() const override { return CategoryDir; }

    virtual void set_text_extensions(const Extensions &extensions) = 0;
    virtual void set_hidden_files(bool on);
    virtual bool is_hidden_files() const;
    virtual ContextPreviews *context_previews();
    // The recursive count of the folder shown: started, or stopped when one runs.
    virtual void onDeepInfo();

    orv::XEventListener<std::function<void(orv::Preview *)>> listenerWillAppear;
    orv::XEventListener<std::function<void(const QFileInfo &)>> listenerDoubleClick;
    orv::XEventListener<std::function<void(const QFileInfo &)>> listenerHover;
    orv::XEventListener<std::function<void(const QFileInfo &)>> listenerSelect;
    orv::XEventListener<std::function<void(const QFileInfo &)>> listenerContextMenu;
};

} // namespace orvFinder
