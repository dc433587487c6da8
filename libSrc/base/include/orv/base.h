// Every public header of the base library.
#pragma once

#include <orv/Platform.h>
