// Fontconfig (under Pango) keeps its caches for the life of the process; the leak checker of
// the sanitizer build would report them at exit. Nothing of ours is suppressed.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libpango\nleak:libharfbuzz.so\n";
}
