#pragma once

#include <orv/XAtomic.h>
#include <orv/XDialog.h>
#include <orv/kelvo_export.h>

#include <QString>

namespace orv {

class XBrowser;

// The frameless about box: an HTML page of the resources, an optional caption and, when asked
// for, an "OK" button.
class ORV_KELVO_EXPORT DiaAbout : public XDialog
{
    Q_OBJECT

public:
    DiaAbout(QWidget *parent, const QString &label);
    ~DiaAbout() override;

    QString orvType() override;
    XBrowser *browser() const { return brw; }

    // Qt's show stays beside the modal run.
    using QWidget::show;
    // Runs the box modally on that page.
    static void show(QWidget *parent, const QString &page, const QString &title,
                     const QString &label);

    // Set: new boxes get an "OK" button.
    static XAtomic<bool> atomicFlagCloseButton;

private:
    XBrowser *brw = nullptr;
};

} // namespace orv
