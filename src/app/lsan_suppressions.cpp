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
         "leak:__gconv_open\n";
}

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
