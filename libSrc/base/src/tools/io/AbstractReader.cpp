/*
 * Gives the abstract reader and writer bases their out-of-line default destructors.
 */
#include <orv/AbstractReader.h>

namespace orv {

AbstractReader::~AbstractReader() = default;

AbstractWriter::~AbstractWriter() = default;

} // namespace orv
