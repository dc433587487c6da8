/*
 * Loads JSON files into Qt objects or arrays, writes objects back to disk and prints JSON trees to
 * the debug log. Both loaders share one reader that turns an open or parse failure into a null
 * document, so callers see a failure as an empty result next to an ERROR line. Saving renders the
 * document in memory first and passes the bytes to the atomic saver in one call. One printer walks
 * the JSON values directly, the other converts them to QVariants first, which lets it show type
 * names; both start with the same head step.
 */
#include <orv/XJson.h>

#include <orv/Logger.h>
#include <orv/QtToString.h>

#include "AtomicSave_p.h"

#include <QFile>

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QVariant>
#include <algorithm>

namespace orv {

namespace {

// The document of a file, or a null document after its ERROR line.
QJsonDocument readDocument(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Logger::logFormatted<ERROR>("readJsonFile, cannot read <<<$>>>", path);
        return QJsonDocument();
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        Logger::logFormatted<ERROR>("Failed to parse text message as JSON object:$, Error is:$",
                                    path, error.errorString());
        return QJsonDocument();
    }
    // A parsed "{}" or "[]" is empty but not null, so isNull() in the loaders singles out the
    // failures already logged here.
    return doc;
}

// Goes through QVariant so that numbers and booleans get a text too: 12 gives "12" and true gives
// "true", while a JSON null gives an empty string.
QString valueText(const QJsonValue &v)
{
    return v.toVariant().toString();
}

// The first two steps of both object trees; false when nothing more is to be printed.
bool printObjectHead(unsigned space, const QString &name, const QJsonObject &object)
{
    // Only an object without both members and name ends here. A named empty object still prints
    // its name, and the caller's loop then runs zero times.
    if (object.isEmpty() && name.isEmpty()) {
        Logger::logFormatted<DEBUG>(space, "QJsonObject, EMPTY");
        return false;
    }
    if (!name.isEmpty())
        Logger::logFormatted<DEBUG>(space, name);
    return true;
}

// Prints a map as its key with the entries four columns deeper, a list on one line, and other
// values with their type name. Key "ids" with the list 1, 2 becomes "ids [2] {1, 2, }".
void printVariant(unsigned space, const QString &key, const QVariant &value)
{
    if (value.canConvert<QVariantMap>()) {
        if (!key.isEmpty())
            Logger::logFormatted<DEBUG>(space, key);
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            printVariant(space + 4, it.key(), it.value());
    } else if (value.canConvert<QVariantList>()) {
        const QVariantList list = value.toList();
        QString elements;
        for (const QVariant &e : list)
            elements += e.toString() + QLatin1String(", ");
        Logger::logFormatted<DEBUG>(space, "$ [$] {$}", key, list.size(), elements);
    } else {
        Logger::logFormatted<DEBUG>(space, "$:($):$", key, value.typeName(), value.toString());
    }
}

} // namespace

// Returns an empty object on failure and also for a file that holds "{}", which is logged as an
// ERROR as well. The result alone therefore does not tell the two cases apart.
QJsonObject XJson::load_from(const QString &path)
{
    const QJsonDocument doc = readDocument(path);
    if (doc.isNull())
        return QJsonObject();
    if (!doc.isObject()) {
        Logger::logFormatted<ERROR>("Received JSON message that is not an object:$", path);
        return QJsonObject();
    }
    const QJsonObject object = doc.object();
    if (object.isEmpty())
        Logger::logFormatted<ERROR>("obj.isEmpty! -  :$", path);
    return object;
}

QJsonObject XJson::load_from(const QFileInfo &fi)
{
    Logger::logFormatted<DEBUG>("XJson::load_from, fi: '$'", fi);
    return load_from(fi.absoluteFilePath());
}

// Follows the same rules as load_from for a file whose root is an array; a root object is refused
// with an ERROR line.
QJsonArray XJson::load_ar_from(const QString &path)
{
    const QJsonDocument doc = readDocument(path);
    if (doc.isNull())
        return QJsonArray();
    if (!doc.isArray()) {
        Logger::logFormatted<ERROR>("Received JSON message that is not an array:$", path);
        return QJsonArray();
    }
    const QJsonArray array = doc.array();
    if (array.isEmpty())
        Logger::logFormatted<ERROR>("obj.isEmpty! -  :$", path);
    return array;
}

bool XJson::save_as(const QString &path, const QJsonObject &object)
{
    // A failed save keeps the old file.
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    const detail::SaveOutcome outcome =
        detail::saveAtomically(path, bytes.constData(), bytes.size());
    // The numbers in the log texts tell the stages apart: 1 means the file was not opened, 2 that
    // a later step of the save failed.
    if (outcome.step == detail::SaveOutcome::NotOpened) {
        Logger::logFormatted<ERROR>("json_stuff::save_as, 1, cannot write to '$'", path);
        return false;
    }
    if (!outcome.saved()) {
        Logger::logFormatted<ERROR>("json_stuff::save_as, 2, cannot write to '$'", path);
        return false;
    }
    return true;
}

bool XJson::save_as(const QFileInfo &fi, const QJsonObject &object)
{
    return save_as(fi.absoluteFilePath(), object);
}

QString XJson::encode_quotation_marks(const QString &text, QChar replacement)
{
    QString result = text;
    return result.replace(QLatin1Char('"'), replacement);
}

// Undoes encode_quotation_marks only if the original text had no replacement character of its own:
// with ' as replacement, an apostrophe that was there before also comes back as a quotation mark.
QString XJson::decode_quotation_marks(const QString &text, QChar replacement)
{
    QString result = text;
    return result.replace(replacement, QLatin1Char('"'));
}

// Nested objects get their key as name and print it themselves, so each level adds four columns.
// Name "a" at space 0 with {"b":{"c":1}} gives "a" at 0, "b" at 4 and "c:1" at 8.
void XJson::print_object(unsigned space, const QString &name, const QJsonObject &object)
{
    if (!printObjectHead(space, name, object))
        return;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.value().isObject())
            print_object(space + 4, it.key(), it.value().toObject());
        else if (it.value().isArray())
            print_array(space + 4, it.key(), it.value().toArray());
        else
            Logger::logFormatted<DEBUG>(space + 4, "$:$", it.key(), valueText(it.value()));
    }
}

// An array of plain values takes one line, and an empty one prints "[0] {}". A single nested
// object or array switches the whole array to one entry per element.
void XJson::print_array(unsigned space, const QString &name, const QJsonArray &array)
{
    const bool nested = std::any_of(array.begin(), array.end(), [](const QJsonValue &v) {
        return v.isObject() || v.isArray();
    });
    if (!nested) {
        QString elements;
        for (const QJsonValue &v : array)
            elements += valueText(v) + QLatin1String(", ");
        Logger::logFormatted<DEBUG>(space, "$ [$] {$}", name, array.size(), elements);
        return;
    }
    Logger::logFormatted<DEBUG>(space, "$ [$]", name, array.size());
    for (const QJsonValue &v : array) {
        if (v.isObject()) {
            print_object(space + 4, QString(), v.toObject());
            Logger::logFormatted<DEBUG>();
        } else if (v.isArray()) {
            print_array(space + 4, QString(), v.toArray());
        } else {
            Logger::logFormatted<DEBUG>(space + 2, "$", v.toString());
        }
    }
}

// Here the members start eight columns in, and conversion to a QVariantMap makes nested objects
// arrive in printVariant as maps, where they recurse.
void XJson::print_object_vm(unsigned space, const QString &name, const QJsonObject &object)
{
    if (!printObjectHead(space, name, object))
        return;
    const QVariantMap map = object.toVariantMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        printVariant(space + 8, it.key(), it.value());
}

} // namespace orv
