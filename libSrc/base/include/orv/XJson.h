#pragma once

#include <orv/base_export.h>

#include <QChar>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class QFileInfo;

namespace orv {

// JSON files through Qt's JSON classes; failures give an empty result and an ERROR line.
class ORV_BASE_EXPORT XJson
{
public:
    XJson() = delete;

    static QJsonObject load_from(const QString &path);
    static QJsonObject load_from(const QFileInfo &fi);
    static QJsonArray load_ar_from(const QString &path);
    // Replaces the file only once the whole text is written.
    static bool save_as(const QString &path, const QJsonObject &object);
    static bool save_as(const QFileInfo &fi, const QJsonObject &object);

    static QString encode_quotation_marks(const QString &text, QChar replacement);
    static QString decode_quotation_marks(const QString &text, QChar replacement);

    // Log trees at DEBUG, for diagnosis.
    static void print_object(unsigned space, const QString &name, const QJsonObject &object);
    static void print_array(unsigned space, const QString &name, const QJsonArray &array);
    static void print_object_vm(unsigned space, const QString &name, const QJsonObject &object);
};

} // namespace orv
