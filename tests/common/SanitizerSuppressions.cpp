// Fontconfig, started by Qt's font database with the first window, keeps its caches for the life
// of the process and never frees them; so does D-Bus, which Qt's X11 platform connects to.
// Lost workers and what they use are never freed either, on purpose (foundation/LostWorkers.h),
// but the list that keeps them keeps them reachable, so they are no leak and need no entry here.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

// Mesa's software renderer, which the offscreen platform loads for the first 3D picture, keeps
// thread-local blocks that the checker's own bookkeeping of __tls_get_addr records with a false
// range; reading it at exit crashed the checker ("Tracer caught signal 11") after every case had
// passed, in whichever program happened to lay its memory out that way. Without the interception
// the checker still scans each thread's static TLS and stacks, which is where Qt keeps its data.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0:intercept_tls_get_addr=0";
}
