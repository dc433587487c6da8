#pragma once

#include <orv/base_export.h>

#include <orv/AbstractMemory.h>

#include <QSharedMemory>
#include <QString>

namespace orv {

// A segment shared between processes under a key that also speaks the memory interface. The
// copies to and from other memory kinds take the segment's system-wide lock; mem(), length()
// and the shared bodies of the interface do not, so a caller that reads a segment other
// processes write holds an XLockerSharedMem itself.
class ORV_BASE_EXPORT XSharedMemory : public QSharedMemory, public AbstractMemory
{
    Q_OBJECT

public:
    explicit XSharedMemory(const QString &key, QObject *parent = nullptr);
    XSharedMemory();
    ~XSharedMemory() override;

    bool createMem(unsigned int size, QSharedMemory::AccessMode mode);

    const char *mem() const override;
    char *mem() override;
    unsigned long long length() const override;
    XByteArray createByteArray() const override;

    // Copies between the segment and another memory kind, under the lock. A copy whose lock
    // cannot be taken is not made and reports false.
    bool readMem(AbstractMemory &target);
    bool writeCreateMem(const AbstractMemory &source);
    bool writeMem(const AbstractMemory &source);

    using AbstractMemory::toString;
    QString toString() const;
};

// Holds the lock of a segment for a scope.
class ORV_BASE_EXPORT XLockerSharedMem
{
public:
    explicit XLockerSharedMem(XSharedMemory &memory);
    ~XLockerSharedMem();

    XLockerSharedMem(const XLockerSharedMem &) = delete;
    XLockerSharedMem &operator=(const XLockerSharedMem &) = delete;

    // False when the lock could not be taken: the caller must not touch the bytes then.
    bool isLocked() const { return locked; }

private:
    XSharedMemory *memory;
    bool locked;
};

} // namespace orv
