// The Firebird client, the dynamic loader and GLib (under Qt) keep some
// allocations until the process ends; LeakSanitizer should not count them.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfbclient\n"
         "leak:libEngine12\n"
         "leak:libicuuc\n"
         "leak:libicui18n\n"
         "leak:libfbintl\n"
         "leak:__gconv_lookup_cache\n"
         "leak:__gconv_open\n"
         "leak:_dl_map_object_deps\n"
         "leak:libglib-2.0\n";
}

// Thread-local storage is left unscanned: the scan of the engine's dynamic
// thread-local blocks can crash at exit with Qt linked in.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0:use_tls=0"; }
