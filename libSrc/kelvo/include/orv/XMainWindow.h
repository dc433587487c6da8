#pragma once

#include <orv/AbstractWindow.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QMainWindow>
#include <QString>

#include <functional>

namespace orv {

class XMenuBar;
class XStatusBar;

// The framework's main window: a content panel as central widget, the framework's menu and status
// bars, a close veto, close on Esc, its state written into its node at the final close, and the
// tool windows shut down with the last ordinary main window.
class ORV_KELVO_EXPORT XMainWindow : public QMainWindow,
                                     public AbstractWindow,
                                     public XEventPropagation<XMainWindow>
{
    Q_OBJECT

public:
    explicit XMainWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~XMainWindow() override;

    // Both bases have these names: the framework's question "is it a main window", and Qt's
    // repaint with all its forms.
    using AbstractWindow::isWindow;
    using QWidget::update;

    QString toString() override;
    QString toString() const override;
    QString orvType() override;
    XMainPanel *create_main_panel(Qt::Orientation orientation) override;
    void refreshGUI() override;
    void re_Layout() override;
    void checkKillToolWindows() override;

    // The bar is made once and then returned again.
    XMenuBar *getCreateMenuBar();
    XStatusBar *get_status_bar();
    // False from fn keeps the window open; an empty function removes the veto.
    void setCloseDialog(std::function<bool(QWidget *)> fn) { closeDialog = std::move(fn); }
    void setCloseOnKeyEscape();
    bool isGoingToBeDeleted() const { return goingToBeDeleted; }
    // refreshGUI of every visible framework window.
    static void refreshAllWindows();

protected:
    bool event(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    virtual void afterShownEvent();
    void cleanupBeforeFinalClose() override;

    std::function<bool(QWidget *)> closeDialog;
    bool goingToBeDeleted = false;
};

} // namespace orv
