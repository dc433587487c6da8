#pragma once

#include "prog/OpenWith.h"

#include <orv/XDialog.h>

#include <QFileInfo>

#include <functional>
#include <utility>

namespace orv {
class XButton;
class XCheckBox;
class XLineEdit;
class XNode;
} // namespace orv

namespace orvFinder {

// Runs a file itself as a program: the user adds parameters, environment and, when checked, a
// working folder.
class DiaExecFile : public orv::XDialog
{
    Q_OBJECT

public:
    explicit DiaExecFile(QWidget *parent = nullptr);
    ~DiaExecFile() override;

    QString orvType() override;

    // Shows the dialog modally: true and the record after "Execute", else false and a default
    // record.
    static std::pair<bool, OpenWith> exec_file(const QFileInfo &file);
    static std::pair<bool, OpenWith> exec_file(QWidget *parent, const QFileInfo &file);

    void setup(const QFileInfo &file, orv::XNode *node);
    // The record the fields describe now.
    OpenWith record() const;

    // How exec_file runs the built dialog; by default modally. A test answers through the
    // dialog's own fields and buttons and gives back its result. An empty function restores the
    // default; the one replaced is returned.
    using Runner = std::function<int(DiaExecFile &dialog)>;
    static Runner setRunner(Runner runner);

    orv::XLineEdit *edPath = nullptr;
    orv::XLineEdit *edParameter = nullptr;
    orv::XLineEdit *edEnvironment = nullptr;
    orv::XLineEdit *edDirectory = nullptr;
    orv::XCheckBox *checkDirectory = nullptr;
    orv::XButton *buttonExecute = nullptr;
    orv::XButton *buttonCancel = nullptr;

private:
    QFileInfo file;
};

} // namespace orvFinder
