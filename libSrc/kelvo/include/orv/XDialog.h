#pragma once

#include <orv/AbstractWindow.h>
#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QDialog>
#include <QString>

#include <functional>

namespace orv {

// The framework's dialog: a content panel in a margin-free layout, listener lists for its
// outcomes, and its bounds written into its node when it ends. An accept or reject runs the
// clean-up and the close listeners twice (once from done, once after it).
class ORV_KELVO_EXPORT XDialog : public QDialog,
                                 public AbstractWindow,
                                 public XEventPropagation<XDialog>
{
    Q_OBJECT

public:
    explicit XDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~XDialog() override;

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

    void accept() override;
    void reject() override;
    void done(int result) override;
    // Runs the dialog modally: whether its result is the one expected.
    bool isExecOK(int expected);

    XEventListener<std::function<void(int)>> listenerFinished;
    XEventListener<std::function<void()>> listenerAccepted;
    XEventListener<std::function<void()>> listenerRejected;

    static XAtomic<bool> atomicFlagDebug;

protected:
    bool event(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    virtual void afterShownEvent();
    void cleanupBeforeFinalClose() override;
};

} // namespace orv
