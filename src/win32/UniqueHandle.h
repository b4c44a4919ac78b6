#pragma once
// Owners for the kernel handles the adapters open: closed when they go.
#include <windows.h>

#include <memory>

namespace fw {

struct KernelHandleCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
// Holds a handle from CreateFileW and the like (never INVALID_HANDLE_VALUE).
using UniqueHandle = std::unique_ptr<void, KernelHandleCloser>;

struct FindHandleCloser {
    void operator()(HANDLE h) const { FindClose(h); }
};
using UniqueFindHandle = std::unique_ptr<void, FindHandleCloser>;

}  // namespace fw
