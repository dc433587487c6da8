#pragma once

#include <orv/NameAble.h>

#include <QFileInfo>
#include <QString>

#include <vector>

class QWidget;

namespace orv {
class Preview;
}

namespace orvFinder {

class WinFinder;
class XContainerPreviews;

// The preview chooser of one pane: which preview of its container shows a selected file.
// Selecting never starts a program; only an explicit open does.
class ContextPreviews : public orv::NameAble
{
public:
    ContextPreviews();
    ~ContextPreviews() override;

    void ini(QWidget *widget, XContainerPreviews *container);
    bool has_widget(QWidget *widget) const { return widget && widget == boundWidget; }
    static orv::Preview *currentPreview();
    // A container that goes takes its previews with it: the current one is forgotten then.
    static void forget_preview(const orv::Preview *preview);

    void select_file(const QFileInfo &file);
    // The explicit open: starts the application the file's extension is bound to; false (nothing
    // started) for a folder or an unbound extension.
    bool open_bound(const QFileInfo &file);
    void on_select_default(const QFileInfo &file);
    void on_select_hexviewer(const QFileInfo &file);
    // The file in the text preview whatever its extension, as CONTROL forces it: no extension
    // binding is asked, so nothing starts. A folder, which has no text, is not shown.
    void on_select_textviewer(const QFileInfo &file);
    void cycle_previews();
    void set_preview(const QString &type);

    XContainerPreviews *container() const { return containerPreviews; }
    const QFileInfo &file() const { return fileInfo; }

private:
    // Font, ruler and wrapping from the configuration.
    static void prepare(orv::Preview *preview);
    void bring_to_front(orv::Preview *preview, bool makeCurrent);
    // The previews that cycling walks: the container's standard ones, in registration order.
    void fill_cycle_list();
    void on_exec_file(const QFileInfo &file);
    WinFinder *main_window() const;

    QFileInfo fileInfo;
    std::vector<orv::Preview *> cycleList;
    int cycleIndex = -1;
    XContainerPreviews *containerPreviews = nullptr;
    QWidget *boundWidget = nullptr;
};

} // namespace orvFinder
