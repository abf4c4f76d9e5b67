// keldra-web-process: loaded by the window's web process before its first page. Its JavaScript heap
// sizes the interval between full collections from the machine's memory: on a large machine the
// pages' dead objects pile up to many times what the page keeps alive before one runs, and the
// allocator keeps what they were freed from. Sized as for a 1 GB machine, the full collections come
// sooner; unlike a release under memory pressure it keeps the compiled code, and the openings take
// no longer.
//
// Even so a young collection waits for 32 MB of new objects, and a full one for the heap to double
// what the last one left alive (some 15 MB): a keyword's opening makes about 10 MB, most of it dead
// by the next, and what dead objects hold outside the heap (their strings, elements the page took
// out) waits with them. A young collection every 8 MB, and a full one at half as much again, keep
// the web process some 40 MB lower over the second half of 200 openings; each collection takes a
// few milliseconds, and the openings take no longer.
#include <jsc/jsc.h>
#include <webkit2/webkit-web-extension.h>

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension*) {
    constexpr gsize heapSizedFor = gsize(1) << 30;
    if (!jsc_options_set_size("forceRAMSize", heapSizedFor))
        g_warning("the JavaScript engine has no forceRAMSize option: its heap is sized from the machine");
    constexpr guint youngCollectionEvery = 8u << 20;
    if (!jsc_options_set_uint("largeHeapSize", youngCollectionEvery))
        g_warning("the JavaScript engine has no largeHeapSize option: its young collections wait longer");
    if (!jsc_options_set_double("smallHeapGrowthFactor", 1.5))
        g_warning(
            "the JavaScript engine has no smallHeapGrowthFactor option: its full collections wait longer");
}
