// Fontconfig, started by Qt's font database with the first window, keeps its caches for the life
// of the process and never frees them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
