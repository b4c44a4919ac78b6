/*
 * Keeps one LONG in named memory backed by the paging file, shared by the processes that open the
 * same name; atomic access makes a lock unnecessary.
 */
#include "com/StateCounter.h"

#include <atomic>

#include "com/StandInIds.h"

namespace standin::com {

StateCounter::StateCounter(const wchar_t* name)
    : mapping_(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG), name)) {
    if (mapping_)
        value_ = static_cast<LONG*>(
            MapViewOfFile(mapping_.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(LONG)));
}

StateCounter::~StateCounter() {
    if (value_) UnmapViewOfFile(value_);
}

// Dereferences the view unchecked, so test the counter with operator bool first.
LONG StateCounter::Read() const {
    return std::atomic_ref<LONG>(*value_).load(std::memory_order_acquire);
}

void StateCounter::Increment() {
    InterlockedIncrement(value_);
}

}  // namespace standin::com
