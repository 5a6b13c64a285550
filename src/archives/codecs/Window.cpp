/*
 * Passes the ring's pending bytes to Output and restarts at index 0 when full.
 */
#include "archives/codecs/Window.h"

#include <cstring>

namespace codecs::detail {

namespace {
// Small dictionaries still write in large pieces.
constexpr int kMinBits = 16;
}  // namespace

// 12 bits still give 1 << 16 bytes; copy() masks indexes, so the size must be a power of two.
Window::Window(Output& out, int bits, uint8_t fill)
    : out_(out),
      size_(uint32_t(1) << (bits > kMinBits ? bits : kMinBits)),
      buffer_(new uint8_t[size_]) {
  std::memset(buffer_.get(), fill, size_);
}

Window::~Window() = default;

void Window::flush() {
  out_.write(buffer_.get() + start_, pos_ - start_);
  start_ = pos_;
}

void Window::wrap() {
  flush();
  pos_ = 0;
  start_ = 0;
}

}  // namespace codecs::detail
