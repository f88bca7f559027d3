// Loaded into every test process of the sanitizer preset (LD_PRELOAD): shared
// libraries stay loaded until the process ends. The graphics stack unloads its
// driver when a GL context goes; the leak checker, which runs at exit, would
// then no longer see the pointers the driver's globals still hold, report them
// as leaks without a module to name, and no suppression could match them.

extern "C" int dlclose(void*)
{
    return 0;
}
