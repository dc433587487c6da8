// Linked into the tests on a virtual display in sanitizer builds. Mesa unloads its GL driver
// before the leak check runs; a leak whose stack ends in an unloaded library then names no
// library (or a wrong one), and the driver's suppression cannot match it. Here closing a library
// does nothing, so every library stays mapped until the process ends.
extern "C" __attribute__((visibility("default"))) int dlclose(void *)
{
    return 0;
}
