#pragma once

#include "prog/GuiNode.h"
#include "prog/OpenWith.h"

#include <orv/Preview.h>
#include <orv/XEventListener.h>
#include <orv/XProp.h>
#include <orv/XTimer.h>

#include <QFileInfo>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class OpenWithExec;

namespace orv {
class PreviewHex;
class XButton;
class XCheckBox;
class XLineEdit;
class XMenu;
class XPanel;
class XPanelStacked;
class XTextEdit;
template<typename T>
class XTypedComboBox;
namespace viewText {
class XTextView;
}
} // namespace orv

namespace orvFinder {

class PanPreviewHex;

// The preview of files no other preview shows: the extension, the application bound to it, the
// controls to bind, unbind and test an application, and a hex view of the file.
class PreviewDefault : public orv::Preview
{
public:
    PreviewDefault();
    ~PreviewDefault() override;

    bool open_file(const QFileInfo &file) override;
    QString name() override;
    QWidget *widget_preview() override;
    unsigned int get_category() const override;
    void ini() override;
    QFileInfo file_info() override;
    QString type() override;
    QString author() override;
    QString toString() override;

    void on_new_app();
    // The entries of the application menu for the children of parent.
    void fill_app_menu(orv::XMenu &menu, const GNode *parent);
    void on_set_OpenWith(OpenWith ow);
    void on_remove_Association();
    // Starts the test run of the bound application; while one runs, cancels it.
    void on_run_test_OpenWith();
    void Hexviewer();
    void on_icon_button();
    void on_association_changed(bool bound);
    static QString cannot_show_text(const QFileInfo &file, const QString &extension);

    bool is_test_running() const;
    // The picture the test button shows now.
    const QString &test_icon() const { return testIcon; }

    QFileInfo fiCurrent;
    orv::XPropBool association;
    orv::XTimer timerTest;
    // The "Hex Viewer" request list.
    orv::XEventListener<std::function<void(const QFileInfo &)>> listenerHexViewer;

    // The widgets, built by ini and owned by the main panel.
    orv::XPanel *panelAssociation = nullptr;
    orv::XLineEdit *edExtension = nullptr;
    orv::XButton *buttonApp = nullptr;
    orv::XButton *buttonIcon = nullptr;
    orv::XCheckBox *checkAssociation = nullptr;
    orv::XLineEdit *edTitle = nullptr;
    orv::XTypedComboBox<unsigned> *comboTimout = nullptr;
    orv::XButton *buttonHex = nullptr;
    orv::XButton *buttonTest = nullptr;
    orv::XPanelStacked *pages = nullptr;
    orv::viewText::XTextView *viewOutput = nullptr;
    orv::XTextEdit *editMessage = nullptr;
    orv::PreviewHex *hexPreview() const;

private:
    void show_message(const QString &text);
    void show_record(const OpenWith &ow);
    void set_test_icon(const QString &icon);
    void test_finished(int result);

    QPointer<orv::XPanel> mainPanel;
    // The hex page; Qt's child of the page stack.
    PanPreviewHex *hexPage = nullptr;
    std::unique_ptr<OpenWithExec> testRun;
    QString testIcon;
};

} // namespace orvFinder
