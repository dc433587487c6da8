#pragma once

#include "dir/AbstractPreviewDir.h"

#include <QFileInfo>
#include <QString>

#include <memory>

namespace orvFinder {

class WinFinder;

// A folder as a table of its entries (Name, Size, Date) or as a grid of thumbnails, above a
// small container that shows the selected entry and the folder's summary. Listings are read on
// the pool; the table fills in slices, so a folder of any size never holds up the GUI thread.
class PreviewDir : public AbstractPreviewDir
{
public:
    class Impl;

    PreviewDir();
    ~PreviewDir() override;

    bool open_file(const QFileInfo &file) override;
    QString name() override { return QStringLiteral("dirViewer"); }
    void from_node(orv::XNode *node) override;
    void to_node() override;
    QWidget *widget_preview() override;
    void ini() override;
    QFileInfo file_info() override;
    QString type() override { return QStringLiteral("PreviewDir"); }
    QString author() override { return QStringLiteral("orvFind"); }
    QString toString() override;
    void refresh() override;
    void set_text_extensions(const Extensions &extensions) override;
    void set_hidden_files(bool on) override;
    bool is_hidden_files() const override;
    ContextPreviews *context_previews() override;
    void onDeepInfo() override;

    void set_thumb_size(int pixels);
    int thumb_size() const;
    QFileInfo file_under_cursor() const;
    // View 0: the table, 1: the thumbnails; the folder is listed again.
    static void on_active_win_view(WinFinder *win, int view);

    Impl *impl() const { return d.get(); }

private:
    std::unique_ptr<Impl> d;
};

} // namespace orvFinder
