// Linked into every program of the sanitizer build (see program_defaults).
//
// The runtime's hook on dynamic thread-local storage takes a block that
// happens to start 16 bytes into a page for one laid out by an old C library
// and reads the two words before it as the block's bounds. The leak checker
// then scans a range that is not there and dies at exit ("Tracer caught signal
// 11"), run after run for the same layout. The GL driver's threads hold such
// blocks, so the hook is off: each thread's stack and static thread storage
// are still scanned.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
