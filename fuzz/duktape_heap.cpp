// Duktape's heaps take their memory straight from the C library in the fuzz targets, past the
// sanitizer's allocator (this definition stands in for the library's own and hands on to it).
//
// Duktape is not built with the sanitizers, so none of its reads and writes are checked; its
// many small allocations per heap only cost the sanitizer's bookkeeping, which was more than
// half of each run's time. Our side stays checked: an engine that is never destroyed still leaks its
// ScriptEngine, which LeakSanitizer reports.
#include <dlfcn.h>
#include <duktape.h>

#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);
}

namespace {
void* allocate(void*, duk_size_t size) { return __libc_malloc(size); }
void* reallocate(void*, void* block, duk_size_t size) { return __libc_realloc(block, size); }
void release(void*, void* block) { __libc_free(block); }
}  // namespace

extern "C" duk_context* duk_create_heap(duk_alloc_function, duk_realloc_function, duk_free_function, void* udata,
                                        duk_fatal_function fatal) {
  using Create =
      duk_context* (*)(duk_alloc_function, duk_realloc_function, duk_free_function, void*, duk_fatal_function);
  static const auto library = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "duk_create_heap"));
  if (!library) abort();
  return library(allocate, reallocate, release, udata, fatal);
}
