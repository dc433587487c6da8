#pragma once

#include <orv/XDialog.h>
#include <orv/kelvo_export.h>

#include <QString>

namespace orv {

// The program's start parameters and the whole process environment.
class ORV_KELVO_EXPORT DiaOrvEnv : public XDialog
{
    Q_OBJECT

public:
    explicit DiaOrvEnv(QWidget *parent);
    ~DiaOrvEnv() override;

    QString orvType() override;
    // The environment as an HTML page, names and values shown as text.
    static QString environmentPage();
    // Qt's show stays beside the modal run.
    using QWidget::show;
    // Runs the dialog modally.
    static void show(QWidget *parent);
};

} // namespace orv
