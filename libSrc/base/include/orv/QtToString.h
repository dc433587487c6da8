#pragma once

#include <orv/base_export.h>

#include <orv/Res.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringRef>
#include <QTime>
#include <QUrl>
#include <QVariant>

#include <type_traits>

// The short texts of Qt values used in messages, toString() results and attributes.
namespace orv::qt {

ORV_BASE_EXPORT QString toString(const QPoint &p);
ORV_BASE_EXPORT QString toString(const QPointF &p);
ORV_BASE_EXPORT QString toString(const QSize &s);
ORV_BASE_EXPORT QString toString(const QSizeF &s);
ORV_BASE_EXPORT QString toString(const QRect &r);
ORV_BASE_EXPORT QString toString(const QRectF &r);
// x, y and the corner behind the last pixel.
ORV_BASE_EXPORT QString to_string_rect_as_coord(const QRect &r);
ORV_BASE_EXPORT QString to_string_rect_as_coord(const QRectF &r);
ORV_BASE_EXPORT QString toString(const QMargins &m);
ORV_BASE_EXPORT QString toString(const QMarginsF &m);
ORV_BASE_EXPORT QString toString(const QDate &d);
// "yyyy/MM/dd hh:mm:ss,zzz" with the time, "yyyy/MM/dd" without.
ORV_BASE_EXPORT QString toString(const QDateTime &dt, bool withTime = false);
ORV_BASE_EXPORT QString toString(const QTime &t);
ORV_BASE_EXPORT QString toString(const QUrl &url);
ORV_BASE_EXPORT QString toString(const QDir &dir);
ORV_BASE_EXPORT QString toString(const QStringRef &ref);
// The bytes up to the first zero byte, as UTF-8.
ORV_BASE_EXPORT QString toString(const QByteArray &bytes);
ORV_BASE_EXPORT QString toString(const orv::Res &res);
ORV_BASE_EXPORT QString toString(const QFileInfo &fi);
ORV_BASE_EXPORT QString toString(const QVariant &v);
ORV_BASE_EXPORT QString variantTypeAsString(const QVariant &v);

// Every byte as a decimal number, separated by ", ", and back.
ORV_BASE_EXPORT QString asString(const QByteArray &bytes);
ORV_BASE_EXPORT QByteArray fromString(const QString &text);

// The value types that have a text form above (exact types, so no implicit conversion sneaks in).
template<typename T>
inline constexpr bool hasQtText = std::
                                      is_same_v<T,
                                                QPoint> || std::is_same_v<T, QPointF> || std::is_same_v<T, QSize> || std::is_same_v<T, QSizeF> || std::is_same_v<T, QRect> || std::is_same_v<T, QRectF> || std::is_same_v<T, QMargins> || std::is_same_v<T, QMarginsF> || std::is_same_v<T, QDate> || std::is_same_v<T, QDateTime> || std::is_same_v<T, QTime> || std::is_same_v<T, QUrl> || std::is_same_v<T, QDir> || std::is_same_v<T, QStringRef> || std::is_same_v<T, QByteArray> || std::is_same_v<T, orv::Res> || std::is_same_v<T, QFileInfo> || std::is_same_v<T, QVariant>;

} // namespace orv::qt
