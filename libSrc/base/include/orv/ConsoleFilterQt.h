#pragma once

#include <orv/base_export.h>

#include <QList>
#include <QString>
#include <QtGlobal>

namespace orv {

// Qt's own messages go to standard error, one per line, unless they contain a filter text.
class ORV_BASE_EXPORT ConsoleFilterQt
{
public:
    static constexpr int MAX_MSG = 65536;

    ConsoleFilterQt() = delete;

    // Filter texts; they must live as long as the program.
    static QList<const char *> listPointer;
    static bool flagIni;

    // Installs the handler once, adding the filter texts.
    static void install(const QList<const char *> &filters);

private:
    static void daMessageOut(QtMsgType type, const QMessageLogContext &context,
                             const QString &message);
};

} // namespace orv
