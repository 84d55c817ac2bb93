// The sanitizers' default settings for every program of the sanitizer build. The
// runtimes read these before main, and ASAN_OPTIONS, LSAN_OPTIONS and UBSAN_OPTIONS
// after them, so the environment can still override any one setting.

extern "C" {

const char* __asan_default_options();
const char* __lsan_default_options();
const char* __ubsan_default_options();

const char* __asan_default_options() { return "detect_leaks=1:halt_on_error=1"; }

// Findings in the system's libraries that are not ours to fix are listed, each with
// its reason, in the suppression files beside the tests.
const char* __lsan_default_options() {
#ifdef PELORIN_LSAN_SUPPRESSIONS
    return "suppressions=" PELORIN_LSAN_SUPPRESSIONS;
#else
    return "";
#endif
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1"
#ifdef PELORIN_UBSAN_SUPPRESSIONS
           ":suppressions=" PELORIN_UBSAN_SUPPRESSIONS
#endif
        ;
}

}  // extern "C"
