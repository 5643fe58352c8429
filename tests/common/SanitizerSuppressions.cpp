// Fontconfig, started by Qt's font database with the first window, keeps its caches for the life
// of the process and never frees them; so does D-Bus, which Qt's X11 platform connects to.
// Lost workers and what they use are never freed either, on purpose (foundation/LostWorkers.h),
// but the list that keeps them keeps them reachable, so they are no leak and need no entry here.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
