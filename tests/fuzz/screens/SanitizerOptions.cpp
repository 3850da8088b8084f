// The screen targets' AddressSanitizer defaults (ASAN_OPTIONS still has the
// last word). A screen run makes thousands of allocations, and recording
// thirty frames of stack for each was a sixth of it; eight frames still
// name the screen and the part that allocated or freed. A finding can be
// run again with ASAN_OPTIONS=malloc_context_size=30 for the whole stacks.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=8";
}
