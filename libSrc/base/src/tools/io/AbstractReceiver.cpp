/*
 * Gives the abstract receiver base its destructor, defaulted outside the class.
 */
#include <orv/AbstractReceiver.h>

namespace orv {

AbstractReceiver::~AbstractReceiver() = default;

} // namespace orv
