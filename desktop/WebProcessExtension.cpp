// keldra-web-process: loaded by the window's web process before its first page. Its JavaScript heap
// sizes the interval between full collections from the machine's memory: on a large machine the
// pages' dead objects pile up to many times what the page keeps alive before one runs, and the
// allocator keeps what they were freed from. Sized as for a 1 GB machine, the full collections come
// sooner; unlike a release under memory pressure it keeps the compiled code, and the openings take
// no longer.
#include <jsc/jsc.h>
#include <webkit2/webkit-web-extension.h>

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension*) {
    constexpr gsize heapSizedFor = gsize(1) << 30;
    if (!jsc_options_set_size("forceRAMSize", heapSizedFor))
        g_warning("the JavaScript engine has no forceRAMSize option: its heap is sized from the machine");
}
