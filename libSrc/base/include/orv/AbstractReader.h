#pragma once

#include <orv/base_export.h>

#include <QString>

#include <cstdint>

namespace orv {

// Binary reading from some source of bytes (a file, a memory block). The slot order is shared
// with implementations in other libraries: keep it.
class ORV_BASE_EXPORT AbstractReader
{
public:
    AbstractReader() = default;
    AbstractReader(const AbstractReader &) = default;
    AbstractReader &operator=(const AbstractReader &) = default;
    virtual ~AbstractReader();

    virtual uint64_t readBytes(char *buffer, uint64_t count) = 0;
    virtual bool seek(int64_t position) = 0;
    virtual int64_t readLONG() = 0;
    virtual uint32_t readUINT() = 0;
    // Length of the readable data.
    virtual int64_t getLenOfBlock() = 0;
    virtual int64_t tell() = 0;
    virtual QString readString() = 0;
    virtual bool readBool() = 0;

    bool canReadMore() { return tell() < getLenOfBlock(); }
};

// Binary writing into some target of bytes; slot order as for the reader.
class ORV_BASE_EXPORT AbstractWriter
{
public:
    AbstractWriter() = default;
    AbstractWriter(const AbstractWriter &) = default;
    AbstractWriter &operator=(const AbstractWriter &) = default;
    virtual ~AbstractWriter();

    virtual void write(const char *buffer, uint64_t count) = 0;
    virtual void writeString(const QString &text) = 0;
    virtual void writeLONG(int64_t value) = 0;
    virtual void writeUINT(uint32_t value) = 0;
    virtual void writeBool(bool value) = 0;
    virtual int64_t tell() = 0;
};

} // namespace orv
