// Writing to an open file descriptor so that a write that ends short still
// tells why: QFile reports a failure only when no byte of a write was taken.
#pragma once

#include <QtGlobal>

namespace examforge {

// Writes all `size` bytes to `fd` (a descriptor as QFileDevice::handle() or
// fileno() gives it), going on after a write that took only some of them.
// 0 when every byte was taken, else the error number (errno) of the write
// that failed, however many bytes went before it.
int WriteToDescriptor(int fd, const char* data, qint64 size);

}  // namespace examforge
