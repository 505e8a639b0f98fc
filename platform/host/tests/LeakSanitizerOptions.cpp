// SDL's video drivers load and later unload graphics and input libraries; what those keep for
// the life of the process shows as leaks in unloaded, unnamed modules that no suppression can
// name. The address and undefined-behaviour checks still run; our own ownership is checked by
// the toolkit's tests, which do not open a window.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options()
{
    return "detect_leaks=0";
}
