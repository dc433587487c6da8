#pragma once

#include <QString>

// Escaping of values and texts, so that everything a tree holds reads back as it was written.
namespace orv::xml {

// The five XML characters and carriage returns as references.
QString escapeValue(const QString &value);
// As escapeValue; white space at either end is written as references too, because the reader
// trims element text.
QString escapeText(const QString &text);
// The standard entities and decimal or hexadecimal character references replaced by their
// characters; anything else (an unknown name, a broken reference) stays as it stands.
QString decodeEntities(const QString &text);

} // namespace orv::xml
