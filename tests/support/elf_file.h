#pragma once
// Minimal ELF program files made by hand, of either class and byte order:
// just the headers that say how a program is started.

#include <link.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zm::testing {

struct ElfSpec {
  int bits = 64;
  bool bigEndian = false;
  std::optional<std::string> loader;  // named by PT_INTERP; none: statically linked
};

// Where the 64-bit little-endian file MakeElf makes keeps the fields a test
// may spoil.
inline constexpr size_t kElf64TypeAt = 16, kElf64TableAt = 32, kElf64EntrySizeAt = 54,
                        kElf64EntryCountAt = 56;

// The file header, a PT_LOAD program header, and with a loader a PT_INTERP
// one and the loader's name, NUL-terminated, at the end of the file.
inline std::string MakeElf(const ElfSpec& spec) {
  const bool wide = spec.bits == 64;
  const size_t header = wide ? 64 : 52, entry = wide ? 56 : 32, word = wide ? 8 : 4;
  const size_t entries = spec.loader ? 2 : 1;
  std::string bytes(header + entries * entry, '\0');
  auto put = [&](size_t at, size_t size, uint64_t value) {
    for (size_t i = 0; i < size; ++i)
      bytes[at + (spec.bigEndian ? size - 1 - i : i)] = static_cast<char>(value >> (8 * i));
  };
  bytes.replace(0, 4,
                "\x7F"
                "ELF");
  bytes[4] = wide ? 2 : 1;
  bytes[5] = spec.bigEndian ? 2 : 1;
  bytes[6] = 1;                       // EI_VERSION
  put(16, 2, 3);                      // e_type: ET_DYN
  put(18, 2, 62);                     // e_machine
  put(20, 4, 1);                      // e_version
  put(wide ? 32 : 28, word, header);  // e_phoff
  put(wide ? 52 : 40, 2, header);     // e_ehsize
  put(wide ? 54 : 42, 2, entry);      // e_phentsize
  put(wide ? 56 : 44, 2, entries);    // e_phnum
  put(header, 4, 1);                  // PT_LOAD
  if (spec.loader) {
    const size_t at = header + entry;
    put(at, 4, 3);                                              // PT_INTERP
    put(at + (wide ? 8 : 4), word, bytes.size());               // p_offset
    put(at + (wide ? 32 : 16), word, spec.loader->size() + 1);  // p_filesz
    bytes += *spec.loader;
    bytes += '\0';
  }
  return bytes;
}

// The dynamic loader this test program was started by, from its program
// headers in memory: the one the system's own programs name.
inline std::string LoaderOfThisProgram() {
  std::string loader;
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* found) {
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& header = info->dlpi_phdr[i];
          if (header.p_type != PT_INTERP) continue;
          *static_cast<std::string*>(found) =
              reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
        }
        return 1;  // the first object is the program itself
      },
      &loader);
  return loader;
}

}  // namespace zm::testing
