/*
 * Moves a tree between memory and its outside forms: raw blocks, plain files, compressed frames
 * and base64 text. Writing goes through deviceForm, which first sizes its buffer by a dry run into
 * a null device and then calls writeToDevice. Reading ends in readFromBytes, which wraps the bytes
 * in a QBuffer and calls readFromDevice. The compressed and base64 forms wrap the output of
 * createByteArray, which is empty for a tree without entries, so the readers treat "no bytes" as a
 * case of its own. Plain files keep the type name and a zero count even then.
 */
#include <orv/Logger.h>
#include <orv/MD5.h>
#include <orv/QtToString.h>
#include <orv/StringTools.h>
#include <orv/XByteArray.h>
#include <orv/XFileMapper.h>
#include <orv/XMem.h>
#include <orv/XNullDevice.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include "tools/io/AtomicSave_p.h"

#include <QBuffer>
#include <QFileInfo>

#include <climits>

namespace orv {

namespace {

// The device form of a tree, also for a tree without entries.
QByteArray deviceForm(const XTree &tree, const XTypeSupporter &types, bool &ok)
{
    QByteArray bytes;
    // calc_mem_size serializes the whole tree once just to count bytes, so a save writes the tree
    // twice; in return the buffer need not grow during the real pass.
    bytes.reserve(static_cast<int>(tree.calc_mem_size(types)));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ok = tree.writeToDevice(buffer, types);
    return bytes;
}

bool readFromBytes(XTree &tree, const char *data, unsigned long long size,
                   const XTypeSupporter &types)
{
    // QByteArray sizes are int here, so larger input is refused before the cast below could change
    // its value. The tree is cleared as readFromDevice would do, so old entries don't survive a
    // failed read.
    if (size > unsigned(INT_MAX)) {
        Logger::logFormatted<ERROR>("XTree::readFromDevice, $ bytes are too many for one tree",
                                    size);
        tree.clear();
        return false;
    }
    // fromRawData doesn't copy, so data must stay valid until readFromDevice has returned.
    QByteArray raw = QByteArray::fromRawData(data ? data : "", static_cast<int>(size));
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    return tree.readFromDevice(buffer, types);
}

XRamInfo measure(const XTree &tree, const XTypeSupporter &types, bool withMD5)
{
    XNullDevice device(withMD5);
    // The result of the write is dropped: the size and digest describe the bytes that were
    // produced, without the entries writeToStream leaves out.
    tree.writeToDevice(device, types);
    device.finalizeWriting();
    return device.ramInfo();
}

} // namespace

// ---------------------------------------------------------------- measuring

XRamInfo XTree::createRamInfo(const XTypeSupporter &types, bool withMD5) const
{
    return measure(*this, types, withMD5);
}

unsigned long long XTree::calc_mem_size(const XTypeSupporter &types) const
{
    return measure(*this, types, false).size;
}

MD5 XTree::calc_MD5(const XTypeSupporter &types) const
{
    return measure(*this, types, true).md5;
}

QString XTree::calc_MD5Sum(const XTypeSupporter &types) const
{
    return calc_MD5(types).hexdigest(true, true);
}

// ---------------------------------------------------------------- memory blocks

XByteArray XTree::createByteArray(const XTypeSupporter &types) const
{
    // Callers rely on this: no bytes means no entries, and they handle it before or instead of
    // reading back.
    if (isEmpty())
        return XByteArray();
    bool ok = false;
    return XByteArray(deviceForm(*this, types, ok));
}

XMem XTree::createMem(const XTypeSupporter &types) const
{
    if (isEmpty()) {
        Logger::logFormatted<DEBUG>("XTree::createMem - Tree empty ?");
        return XMem();
    }
    return XMem(static_cast<const QByteArray &>(createByteArray(types)));
}

XTree XTree::load(XMem &block, const XTypeSupporter &types)
{
    XTree tree;
    // An empty block gives an empty tree quietly; passed on, it would end at the type name check
    // in readFromDevice.
    if (block.mem() && block.size())
        readFromBytes(tree, block.mem(), block.size(), types);
    return tree;
}

// Copies by serializing and reading back, so values that types cannot write are missing in the
// target. The target must report the same type name as this tree, or readFromDevice leaves it
// empty. The bytes are complete before the target is cleared.
void XTree::copy(XTree *target, const XTypeSupporter &types) const
{
    if (!target)
        return;
    const XByteArray bytes = createByteArray(types);
    if (bytes.isEmpty()) {
        target->clear();
        return;
    }
    readFromBytes(*target, bytes.constData(), static_cast<unsigned long long>(bytes.size()), types);
}

XTree XTree::create_copy(const XTypeSupporter &types) const
{
    XTree tree;
    const XByteArray bytes = createByteArray(types);
    if (bytes.isEmpty()) {
        Logger::logFormatted<WARNING>("XTree::create_copy - empty tree");
        return tree;
    }
    readFromBytes(tree, bytes.constData(), static_cast<unsigned long long>(bytes.size()), types);
    return tree;
}

// ---------------------------------------------------------------- plain files

bool XTree::loadFromFile(const QString &file, const XTypeSupporter &types)
{
    // Up to the end of the mapping step a failure leaves the present entries alone; once
    // readFromBytes runs, they are gone whatever the result.
    if (!QFileInfo(file).isFile()) {
        Logger::logFormatted<ERROR>("XTree::loadFromFile, file '$' does not exist !", file);
        return false;
    }
    // The mapper has to outlive the read, because readFromBytes works directly on the mapped
    // memory.
    XFileMapper mapper(file, nullptr);
    if (!mapper.mapReadOnly()) {
        Logger::logFormatted<ERROR>(
            "XTree::loadFromFile, file mapper to file '$', mapReadWrite() failed !", file);
        return false;
    }
    return readFromBytes(*this, mapper.mem(), mapper.length(), types);
}

XTree XTree::load(const QString &file, const XTypeSupporter &types)
{
    XTree tree;
    tree.loadFromFile(file, types);
    // The name is bound even if loading failed, so a later save() writes to this path.
    tree.setFilename(file);
    return tree;
}

bool XTree::saveAsFile(const QString &file, const XTypeSupporter &types)
{
    // Must run before the bytes are made, as it changes the tree that is serialized;
    // readFromDevice calls URL_to_pointer at its end as the counterpart.
    pointer_to_URL();
    bool ok = false;
    const QByteArray bytes = deviceForm(*this, types, ok);
    detail::SaveOutcome outcome;
    // Nothing reaches the disk unless the whole tree was serialized, and the file name is bound
    // only after the save succeeded, so a failed attempt leaves save() pointing at the earlier
    // file.
    if (ok) {
        outcome = detail::saveAtomically(file, bytes.constData(), bytes.size());
        if (outcome.saved()) {
            setFilename(file);
            return true;
        }
    }
    if (!ok || outcome.step == detail::SaveOutcome::NotOpened)
        Logger::logFormatted<ERROR>(
            "XTree::saveAsFile, file mapper to file '$', mapReadWrite() failed !", file);
    else
        Logger::logFormatted<ERROR>("XTree::saveAsFile, writing $ bytes to file '$' failed !",
                                    bytes.size(), file);
    return false;
}

bool XTree::save(const XTypeSupporter &types)
{
    if (fileName.isEmpty()) {
        Logger::logFormatted<ERROR>("XTree::save, object is not bound to a valid filename");
        return false;
    }
    return saveAsFile(fileName, types);
}

// ---------------------------------------------------------------- compressed forms

XByteArray XTree::write_to_compressed_bytes(const XTypeSupporter &types) const
{
    return XByteArray::compress(createByteArray(types));
}

bool XTree::read_from_compressed_bytes(const XByteArray &bytes, const XTypeSupporter &types)
{
    const XByteArray raw = XByteArray::unCompress(bytes);
    // A tree without entries has an empty memory form, so its frame is the one of no bytes.
    if (raw.isEmpty() && bytes == XByteArray::compress(XByteArray())) {
        clear();
        return true;
    }
    return readFromBytes(*this, raw.constData(), static_cast<unsigned long long>(raw.size()),
                         types);
}

bool XTree::save_as_compressed_file(const QString &file, const XTypeSupporter &types)
{
    // Unlike saveAsFile, this neither calls pointer_to_URL nor binds the file name, so save()
    // keeps its earlier target.
    const XByteArray bytes = write_to_compressed_bytes(types);
    if (detail::saveAtomically(file, bytes.constData(), bytes.size()).saved())
        return true;
    Logger::logFormatted<ERROR>("XTree::save_as_compressed_file, problems");
    return false;
}

bool XTree::save_as_compressed_file(const QFileInfo &file, const XTypeSupporter &types)
{
    return save_as_compressed_file(file.absoluteFilePath(), types);
}

bool XTree::load_from_compressed_file(const QString &file, const XTypeSupporter &types)
{
    XByteArray bytes;
    if (!bytes.loadFromFile(file, 0)) {
        Logger::logFormatted<ERROR>("XTree::load_from_compressed_file, problems");
        return false;
    }
    return read_from_compressed_bytes(bytes, types);
}

bool XTree::load_from_compressed_file(const QFileInfo &file, const XTypeSupporter &types)
{
    return load_from_compressed_file(file.absoluteFilePath(), types);
}

// ---------------------------------------------------------------- base64 text

QString XTree::create_string_base64(const XTypeSupporter &) const
{
    // The registry passed in is ignored here and in create_tree_from_base64. Both sides use
    // basicTypes(), so the text reads back the same way whichever registry the caller has; values
    // outside basicTypes() are left out.
    const XByteArray frame = XByteArray::compress(createByteArray(XTypeSupporter::basicTypes()));
    return base64_encode(qt::asString(frame));
}

XTree XTree::create_tree_from_base64(const QString &text, const XTypeSupporter &)
{
    XTree tree;
    const XByteArray bytes(qt::fromString(base64_decode(text)));
    // A frame holds at least its digest and the length header.
    if (bytes.size() < 20)
        return tree;
    const XByteArray raw = XByteArray::unCompress(bytes);
    // Text that is too short, doesn't unpack or stands for an empty tree gives an empty tree in
    // each case, so the caller can't tell these apart.
    if (!raw.isEmpty())
        readFromBytes(tree, raw.constData(), static_cast<unsigned long long>(raw.size()),
                      XTypeSupporter::basicTypes());
    return tree;
}

} // namespace orv
