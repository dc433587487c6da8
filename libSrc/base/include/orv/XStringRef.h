#pragma once

#include <orv/base_export.h>

#include <QChar>
#include <QString>

namespace orv {

// A checked view of a stretch of a string owned by the caller. A stretch that does not fit makes
// the view invalid (size 0); reading outside the view gives a null character.
class ORV_BASE_EXPORT XStringRef
{
public:
    explicit XStringRef(const QString &s);
    // len 0 means the rest of the string from pos.
    XStringRef(const QString &s, unsigned int pos, unsigned int len);

    static XStringRef createInvalidStringRef();

    bool isValid() const { return len > 0; }
    explicit operator bool() const { return isValid(); }
    void setInvalid() { len = 0; }

    unsigned int size() const { return len; }
    unsigned int posBegin() const { return pos; }
    unsigned int posEnd() const { return pos + len - 1; }

    QChar charAt(unsigned int index) const;
    QChar operator[](unsigned int index) const { return charAt(index); }

    QString toString() const;
    QString toStringInfo() const;

private:
    const QString *string;
    unsigned int pos;
    unsigned int len;
};

} // namespace orv
