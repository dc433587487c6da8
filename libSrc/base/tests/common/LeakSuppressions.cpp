// Linked into test programs of sanitizer builds. Qt's platform plugins and Mesa keep a few
// objects for the whole process (screens, the platform integration, driver state) and never free
// them; LeakSanitizer would fail every GUI test on them. OpenSSL, which Qt's TLS backend loads
// at run time, sometimes still holds a session's objects when the process ends. Only leaks whose allocation site lies
// inside those libraries are ignored: what our own code allocates and loses is still reported.
extern "C" __attribute__((visibility("default"))) const char *__lsan_default_suppressions()
{
    return "leak:libQt5Core.so\n"
           "leak:libQt5Gui.so\n"
           "leak:libQt5Widgets.so\n"
           "leak:libQt5DBus.so\n"
           "leak:libQt5XcbQpa.so\n"
           "leak:libqoffscreen.so\n"
           "leak:libqxcb.so\n"
           "leak:libxcb\n"
           "leak:libX11.so\n"
           "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libGL.so\n"
           "leak:libGLdispatch.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libcrypto.so\n"
           "leak:libssl.so\n";
}

// libxkbcommon-x11 (the xcb platform's keyboard map, tests on a virtual display) copies key names
// with strndup from buffers that have no terminating zero. strndup reads at most n bytes, but the
// strict string checks of the sanitizer run demand the zero and report an overflow: reports from
// interceptors called by that library are dropped, all others stay.
extern "C" __attribute__((visibility("default"))) const char *__asan_default_suppressions()
{
    return "interceptor_via_lib:libxkbcommon-x11.so\n";
}
