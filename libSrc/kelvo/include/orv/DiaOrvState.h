#pragma once

#include <orv/XDialog.h>
#include <orv/kelvo_export.h>

#include <QStringList>

namespace orv {

struct StartTestParameter;

// The report after a program has ended: program, command, parameters, the last log messages
// and the error messages with the exit code; "Copy" puts all of it on the clipboard.
class ORV_KELVO_EXPORT DiaOrvState : public XDialog
{
    Q_OBJECT

public:
    DiaOrvState();
    ~DiaOrvState() override;

    QString orvType() override;
    void setInfos(const StartTestParameter &parameters, const QStringList &logMessages,
                  const QStringList &errorMessages, int errorCode);

    // The clipboard's text of that report.
    static QString reportText(const StartTestParameter &parameters, const QStringList &logMessages,
                              const QStringList &errorMessages, int errorCode);

protected:
    void copyToClipboard(const StartTestParameter &parameters, const QStringList &logMessages,
                         const QStringList &errorMessages, int errorCode);
};

} // namespace orv
