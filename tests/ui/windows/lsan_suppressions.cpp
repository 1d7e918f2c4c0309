// What LeakSanitizer should not count in the window tests: the Firebird
// client and embedded engine keep allocations until the process ends (as in
// the data tests), and so do GLib, fontconfig, CUPS and the
// loader's dlopen of Qt's plugins.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfbclient\n"
         "leak:libEngine12\n"
         "leak:libicuuc\n"
         "leak:libicui18n\n"
         "leak:libfbintl\n"
         "leak:__gconv_lookup_cache\n"
         "leak:__gconv_open\n"
         "leak:libglib-2.0\n"
         "leak:libfontconfig\n"
         "leak:libcups\n"
         "leak:_dl_map_object_deps\n";
}

// The engine's threads leave dynamic thread-local blocks that crash the
// leak check's scan of them; skipping that scan can only report more.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
