#pragma once

#include <orv/XDialog.h>
#include <orv/XEventListener.h>

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>

namespace orv {
class Preview;
class XNode;
class XSplitter;
} // namespace orv

namespace orvFinder {

class XContainerPreviews;

// A Qt file dialog, embedded as a widget, that reports its current entry and its end.
class XFileDialogHelper : public QFileDialog
{
    Q_OBJECT

public:
    XFileDialogHelper();
    ~XFileDialogHelper() override;

    void done(int result) override;

    orv::XEventListener<std::function<void(const QString &)>> listenerCurrentChanged;
    orv::XEventListener<std::function<void(int)>> listenerDone;
};

// A modal dialog for choosing one file: the file dialog on the left, a preview of its current
// file or folder on the right. The last folder and the divider are kept in the element given to
// setup.
class DiaSelectFile : public orv::XDialog
{
    Q_OBJECT

public:
    DiaSelectFile();
    ~DiaSelectFile() override;

    void setup(orv::XNode *node);
    // Runs the dialog modally: the chosen path, empty when cancelled.
    QString getSelectedFile();
    void setNameFilters(const QStringList &filters);
    // The dialog takes the preview over: it goes with the dialog.
    void add_preview(orv::Preview *preview);

    static QString select_file(orv::XNode *node, const QString &filter);
    static QString select_file(orv::XNode *node, const QStringList &filters);

    XFileDialogHelper *file_dialog() const { return fileDialog; }
    XContainerPreviews *container() const { return panPreview; }
    // The path chosen last, by any dialog of the process.
    static QString selected_path();

private:
    void on_current_changed(const QString &path);
    void on_done(int result);

    XFileDialogHelper *fileDialog;
    orv::XSplitter *splitter = nullptr;
    XContainerPreviews *panPreview = nullptr;
};

} // namespace orvFinder
