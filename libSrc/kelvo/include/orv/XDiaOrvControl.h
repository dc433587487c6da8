#pragma once

#include <orv/XDialog.h>
#include <orv/XProperties.h>
#include <orv/kelvo_export.h>

namespace orv {

class PanelLogger;
class PanelQEvents;
class XCheckBox;
class XComboBox;
class XPanel;
class XTabWidget;
template<typename T>
class XTypedComboBox;

// The framework control dialog: log window, log levels, debugging aids, font scale, language and
// style. Modal and frameless; showControl applies what was accepted.
class ORV_KELVO_EXPORT XDiaOrvControl : public XDialog
{
    Q_OBJECT

public:
    explicit XDiaOrvControl(QWidget *parent);
    ~XDiaOrvControl() override;
    QString orvType() override;

    XCheckBox *checkLogWindow = nullptr;
    XCheckBox *checkLayout = nullptr;
    XCheckBox *checkDebug = nullptr;
    XComboBox *comboLanguage = nullptr;
    XComboBox *comboStyle = nullptr;
    XTypedComboBox<unsigned> *comboFontScale = nullptr;
    XProperties<QString> properties;
    XPanel *panelGeneral = nullptr;
    PanelLogger *panelLogger = nullptr;
    PanelQEvents *panelQEvents = nullptr;
    XTabWidget *tabs = nullptr;
};

class ORV_KELVO_EXPORT OrvControl
{
public:
    OrvControl() = delete;
    static void showControl(QWidget *parent);
};

} // namespace orv
