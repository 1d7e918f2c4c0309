// Sanitizer builds only: the Firebird client and its embedded engine keep
// some allocations until the process ends; LeakSanitizer should not count
// them against the editor.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfbclient\n"
         "leak:libEngine12\n"
         "leak:libicuuc\n"
         "leak:libicui18n\n"
         "leak:libfbintl\n"
         "leak:__gconv_lookup_cache\n"
         "leak:__gconv_open\n"
         // The loader's own bookkeeping of a plugin the engine has unloaded.
         "leak:_dl_map_object_deps\n"
         // GLib (under Qt) keeps per-thread caches that are only reachable
         // through thread-local storage, which is not scanned (below).
         "leak:libglib-2.0\n";
}

// With Qt linked in, the leak checker's scan of the embedded engine's
// dynamic thread-local blocks reads a stale range and crashes at exit
// ("Tracer caught signal 11"); thread-local storage is left unscanned.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0:use_tls=0"; }

// Allocations of the embedded engine, which has no frame pointers, get
// whole stacks, so that the suppressions above can recognise them.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
