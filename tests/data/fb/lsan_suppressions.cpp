// The Firebird client and its embedded engine keep some allocations until
// the process ends; LeakSanitizer should not count them (the same list as
// tests/data/lsan.supp, built in so any runner gets it).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfbclient\n"
         "leak:libEngine12\n"
         "leak:libicuuc\n"
         "leak:libicui18n\n"
         "leak:libfbintl\n"
         "leak:__gconv_lookup_cache\n"
         "leak:__gconv_open\n";
}

// The leak check at exit crashes ("Tracer caught signal 11") on the dynamic
// thread-local blocks that the engine's threads leave behind, depending on
// how the test program happens to be laid out. Not scanning thread-local
// storage can only report more leaks, never hide one.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
