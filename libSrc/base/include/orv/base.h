// Every public header of the base library.
#pragma once

