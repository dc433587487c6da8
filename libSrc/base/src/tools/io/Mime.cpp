/*
 * Maps file extensions to MIME types and back over one table filled in the constructor: lookups by
 * extension fall back to defaultType, while the way back scans the table and yields an empty
 * string when nothing matches.
 */
#include <orv/Mime.h>

namespace orv {

Mime::Mime()
    : defaultType(QStringLiteral("application/octet-stream"))
    , mapExtension {
          {QStringLiteral("css"), QStringLiteral("text/css")},
          {QStringLiteral("gif"), QStringLiteral("image/gif")},
          {QStringLiteral("gz"), QStringLiteral("application/x-gzip")},
          {QStringLiteral("htm"), QStringLiteral("text/html")},
          {QStringLiteral("html"), QStringLiteral("text/html")},
          {QStringLiteral("ico"), QStringLiteral("image/x-icon")},
          {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
          {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
          {QStringLiteral("png"), QStringLiteral("image/png")},
          {QStringLiteral("txt"), QStringLiteral("text/plain")},
          {QStringLiteral("zip"), QStringLiteral("application/zip")},
      }
{ }

// Returns a reference into the object, so assigning through it changes the table entry, or
// defaultType for each extension without one.
QString &Mime::operator[](const QString &extension)
{
    const auto it = mapExtension.find(extension);
    return it == mapExtension.end() ? defaultType : it->second;
}

QString Mime::mimeToExtension(const QString &mime) const
{
    // text/html stands in two rows, htm and html; the row met first wins.
    for (const auto &row : mapExtension) {
        if (row.second == mime)
            return row.first;
    }
    return QString();
}

} // namespace orv
