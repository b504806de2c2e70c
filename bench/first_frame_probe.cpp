// Preloaded into a desktop program by scripts/bench (LD_PRELOAD): at the first image the
// program sends to the X server (the toolkit's backing store flushing its first frame), it
// writes the moment (CLOCK_MONOTONIC, ns), the processor time spent (µs) and the peak
// resident memory (KiB) to the file $FIRST_FRAME_PROBE_OUT and ends the process. The same
// probe in every program measured makes their figures comparable.
#include <dlfcn.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" {

// The few types of libxcb the probe passes through, as its headers declare them.
struct xcb_connection_t;
struct xcb_image_t;
struct xcb_void_cookie_t {
  unsigned int sequence;
};

}  // extern "C"

namespace {

// The real function, from the library that holds it: the toolkit loads the X libraries with
// its platform plugin, into the plugin's own scope, where RTLD_NEXT does not look.
template <typename Function>
Function Real(const char* library, const char* name) {
  void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  void* function = handle ? dlsym(handle, name) : nullptr;
  if (function == nullptr) function = dlsym(RTLD_NEXT, name);
  if (function == nullptr) {
    std::fprintf(stderr, "first_frame_probe: no %s in %s\n", name, library);
    _exit(3);
  }
  return reinterpret_cast<Function>(function);
}

[[noreturn]] void Report(xcb_connection_t* connection) {
  using Flush = int (*)(xcb_connection_t*);
  Real<Flush>("libxcb.so.1", "xcb_flush")(connection);
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const long long cpu_us = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL +
                           usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
  if (const char* path = std::getenv("FIRST_FRAME_PROBE_OUT")) {
    if (FILE* out = std::fopen(path, "w")) {
      std::fprintf(out, "%lld %lld %ld\n",
                   static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, cpu_us,
                   usage.ru_maxrss);
      std::fclose(out);
    }
  }
  _exit(0);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) xcb_void_cookie_t xcb_shm_put_image(
    xcb_connection_t* c, std::uint32_t drawable, std::uint32_t gc, std::uint16_t total_width,
    std::uint16_t total_height, std::uint16_t src_x, std::uint16_t src_y, std::uint16_t src_width,
    std::uint16_t src_height, std::int16_t dst_x, std::int16_t dst_y, std::uint8_t depth,
    std::uint8_t format, std::uint8_t send_event, std::uint32_t shmseg, std::uint32_t offset) {
  using Function = xcb_void_cookie_t (*)(
      xcb_connection_t*, std::uint32_t, std::uint32_t, std::uint16_t, std::uint16_t, std::uint16_t,
      std::uint16_t, std::uint16_t, std::uint16_t, std::int16_t, std::int16_t, std::uint8_t,
      std::uint8_t, std::uint8_t, std::uint32_t, std::uint32_t);
  Real<Function>("libxcb-shm.so.0", "xcb_shm_put_image")(
      c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x, dst_y,
      depth, format, send_event, shmseg, offset);
  Report(c);
}

__attribute__((visibility("default"))) xcb_void_cookie_t xcb_image_put(
    xcb_connection_t* c, std::uint32_t drawable, std::uint32_t gc, xcb_image_t* image,
    std::int16_t x, std::int16_t y, std::uint8_t left_pad) {
  using Function = xcb_void_cookie_t (*)(xcb_connection_t*, std::uint32_t, std::uint32_t,
                                         xcb_image_t*, std::int16_t, std::int16_t, std::uint8_t);
  Real<Function>("libxcb-image.so.0", "xcb_image_put")(c, drawable, gc, image, x, y, left_pad);
  Report(c);
}

}  // extern "C"
