#pragma once
// Bytes placed against pages that cannot be read: a read one byte before
// the first or past the last faults at once, in an optimised build as under
// AddressSanitizer, so a test shows that a reader stays inside its buffer.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace zm::testing {

class GuardedBytes {
 public:
  // Which end of the bytes touches a guard page.
  enum class Edge { kEnd, kStart };

  GuardedBytes(std::span<const uint8_t> bytes, Edge edge) : size_(bytes.size()) {
    const size_t page = PageSize();
    const size_t dataPages = (bytes.size() + page - 1) / page + (bytes.empty() ? 1 : 0);
    length_ = (dataPages + 2) * page;
    base_ = Map(length_);
    uint8_t* first = base_ + page;
    data_ = edge == Edge::kStart ? first : first + dataPages * page - bytes.size();
    if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
    Protect(base_, page);
    Protect(first + dataPages * page, page);
  }
  ~GuardedBytes() { Unmap(base_, length_); }
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;

  std::span<const uint8_t> Bytes() const { return {data_, size_}; }

 private:
#ifdef _WIN32
  static size_t PageSize() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
  }
  static uint8_t* Map(size_t length) {
    void* p = VirtualAlloc(nullptr, length, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!p) throw std::bad_alloc();
    return static_cast<uint8_t*>(p);
  }
  static void Protect(uint8_t* p, size_t length) {
    DWORD old;
    VirtualProtect(p, length, PAGE_NOACCESS, &old);
  }
  static void Unmap(uint8_t* p, size_t) {
    VirtualFree(p, 0, MEM_RELEASE);
  }
#else
  static size_t PageSize() {
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
  }
  static uint8_t* Map(size_t length) {
    void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return static_cast<uint8_t*>(p);
  }
  static void Protect(uint8_t* p, size_t length) {
    mprotect(p, length, PROT_NONE);
  }
  static void Unmap(uint8_t* p, size_t length) {
    munmap(p, length);
  }
#endif

  size_t size_;
  size_t length_;
  uint8_t* base_;
  uint8_t* data_;
};

}  // namespace zm::testing
