/*
 * Turns what a project scan learned about the numbered picture files into findings. Each kind of
 * picture is walked in number order up to the first one that did not load: the loaded ones are
 * checked for pixels the runner can paint, the one that ended the run is explained, and files
 * beyond it are looked up by name. After that, menus and highlights are compared with each other
 * by number. The scan is only read, and a finding about a highlight picture's file carries no menu
 * number.
 */
#include <array>
#include <fstream>
#include <string>

#include "base/utf8_path.h"
#include "checker/checks.h"
#include "dib/dib_format.h"
#include "dib/dib_header.h"
#include "platform/windows_name.h"
#include "project/picture_names.h"

namespace zm::checker {

namespace {

using Outcome = PictureFile::Outcome;

// One of the two kinds of picture, with the words its findings use.
struct PictureKind {
  std::string (*name)(int32_t);
  const char* plural;  // "menu pictures"
  const char* unused;  // what a picture beyond a gap is never
};
constexpr PictureKind kMenuKind{MenuPictureName, "menu pictures", "never shown"};
constexpr PictureKind kHighlightKind{HighlightPictureName, "highlight pictures", "never used"};

// Why a file that opened is no picture the runner loads.
std::string NotLoadedReason(const PictureFile& file) {
  // The outcome stored by the scan decides first; only the remaining cases need the file opened
  // again to look at its first bytes.
  if (file.outcome == Outcome::kReadError) return "cannot be read";
  if (file.outcome == Outcome::kTooLarge) return "too large: " + file.refusal;
  // Fourteen bytes are the length of a BMP file header. A shorter file is no error here: the view
  // below ends at gcount(), so the tests see just the bytes that were read.
  std::array<char, 14> head{};
  std::ifstream in(Utf8Path(file.path), std::ios::binary);
  in.read(head.data(), head.size());
  const std::string_view bytes(head.data(), static_cast<size_t>(in.gcount()));
  // The signatures come before the length test, so a PNG file cut off after 8 bytes is still
  // called a PNG file and not a short BMP.
  if (bytes.starts_with("\x89PNG")) return "a PNG file, not a BMP file";
  if (bytes.starts_with("\xFF\xD8\xFF")) return "a JPEG file, not a BMP file";
  if (bytes.size() < head.size()) return "too short to be a BMP file";
  if (!bytes.starts_with("BM")) return "not a BMP file (it does not start with \"BM\")";
  return "cannot be loaded";
}

// Why the painter refuses a header the loader took.
std::string RefusalReason(DibRefusal refusal, std::span<const uint8_t> header) {
  // There is no default label, so a compiler can warn when a new refusal has no wording here. An
  // accepted header gives an empty string; the caller asks only after a refusal.
  switch (refusal) {
    case DibRefusal::kAccepted:
      break;
    case DibRefusal::kTooShort:
      return "its header is cut short";
    case DibRefusal::kHeaderSize:
      return "its header size is one the runner does not know";
    case DibRefusal::kWidth:
      return "its width is negative";
    case DibRefusal::kHeight:
      return "its height is 0";
    case DibRefusal::kBitsPerPixel:
      return "its header says " + std::to_string(ParseDibHeader(header).bitsPerPixel) +
             " bits per pixel";
    case DibRefusal::kJpeg:
      return "its pixels are JPEG-compressed";
    case DibRefusal::kPng:
      return "its pixels are PNG-compressed";
    case DibRefusal::kCompression:
      return "its compression is unknown";
    case DibRefusal::kCompressedKind:
      return "its compression does not fit its bits per pixel or row order";
  }
  return {};
}

// Can the runner paint every pixel the header promises?
void CheckPaintable(const PictureFile& file, Where where, Findings& out) {
  const std::span<const uint8_t> header = file.block->FileBytes();
  const PreparedDib& prepared = file.block->Prepared();
  if (prepared.refusal != DibRefusal::kAccepted) {
    out.Error(where, "the runner cannot paint it: " + RefusalReason(prepared.refusal, header));
    return;
  }
  const DibFormat& format = prepared.format;
  // Only plain rows have a byte count that follows from stride and height, so other encodings end
  // here without a finding.
  if (format.encoding != DibEncoding::kRows) return;
  // Multiplied in 64 bits, so that large sizes from a header do not wrap. A stride of 1920 and a
  // height of 480 need 921600 bytes; a file holding 900000 is reported, one holding more is not.
  const uint64_t needed = format.stride * static_cast<uint64_t>(format.height);
  const uint64_t held = PixelDataOf(*file.block).size();
  if (held < needed)
    out.Error(where, "holds " + std::to_string(held) + " of the " + std::to_string(needed) +
                         " bytes of pixels its header declares: the rest is never painted");
}

// Reports on one kind of picture: first the loaded ones, then the picture that ended the run, then
// files stranded behind it.
void CheckRun(const PictureRun& run, const PictureKind& kind, Findings& out) {
  // The kind is recognised by its address, so callers must pass kMenuKind itself; a copy of it
  // would be treated as highlights.
  const bool menus = &kind == &kMenuKind;
  for (int32_t n = 1; n <= run.found; ++n) {
    const PictureFile& file = run.tried[static_cast<size_t>(n)];
    const Where where{file.path, 0, menus ? n : 0, 0};
    if (file.path != kind.name(n))
      out.Warning(where,
                  "found only when letter case is ignored: the runner asks for " + kind.name(n));
    CheckPaintable(file, where, out);
  }
  // A full run has no picture that ended it, and index MAX_MENUS + 1 would lie outside `tried`.
  if (run.found == MAX_MENUS) return;

  const int32_t stop = run.found + 1;
  const PictureFile& last = run.tried[static_cast<size_t>(stop)];
  // A missing file is the normal end of a run and gives no error, except for menu 1. A file that
  // exists but did not load is an error for either kind.
  if (last.outcome != Outcome::kNoFile) {
    out.Error({last.path},
              NotLoadedReason(last) + "; the runner stops looking for " + kind.plural + " here");
  } else if (menus && stop == 1) {
    out.Error({kind.name(1)}, "missing: the runner has no menu to show");
  }
  const std::string gap =
      kind.name(stop) + (last.outcome == Outcome::kNoFile ? " is missing" : " does not load");
  // The scan tried nothing after `stop`, so these names are looked up on disk. With pictures 1, 2
  // and 4 present, found is 2, stop is 3, and picture 4 is reported because 3 is missing.
  for (int32_t n = stop + 1; n <= MAX_MENUS; ++n) {
    if (std::optional<std::string> path = platform::ResolveWindowsName(kind.name(n)))
      out.Error({*path},
                std::string(kind.unused) + ": " + gap + ", and the runner looks no further");
  }
}

// Each highlight picture is the menu's picture in its highlighted look, and
// every menu is shown in the window menu 1 sized.
void CheckSizes(const ProjectScan& scan, Findings& out) {
  const PictureFile* first = scan.menus.Loaded(1);
  for (int32_t m = 1; m <= MAX_MENUS; ++m) {
    const PictureFile* menu = scan.menus.Loaded(m);
    const PictureFile* highlight = scan.highlights.Loaded(m);
    if (highlight != nullptr && menu == nullptr)
      out.Warning(
          {highlight->path},
          "menu " + std::to_string(m) + " has no picture, so this highlight picture is never seen");
    if (highlight != nullptr && menu != nullptr && SizeOf(*highlight) != SizeOf(*menu))
      out.Error({highlight->path}, "is " + SizeText(SizeOf(*highlight)) + ", but " + menu->path +
                                       " is " + SizeText(SizeOf(*menu)) +
                                       ": hotspots light up with the wrong pixels");
    // `first` cannot be null here: a run has no holes, so a loaded menu above 1 means that menu 1
    // loaded too.
    if (menu != nullptr && m > 1 && SizeOf(*menu) != SizeOf(*first))
      out.Warning({menu->path, 0, m}, "is " + SizeText(SizeOf(*menu)) +
                                          ", but the window keeps the size of menu 1, " +
                                          SizeText(SizeOf(*first)));
  }
}

// The menu after the last highlight picture still has its hotspots read.
void CheckMissingHighlight(const ProjectScan& scan, Findings& out) {
  // With highlights 1 and 2 loaded this looks at menu 3 alone; later menus are not considered.
  const int32_t m = scan.highlights.found + 1;
  if (m > scan.menusRead || scan.menus.Loaded(m) == nullptr) return;
  for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) {
    // One hotspot with a non-empty rectangle is enough, so the menu gets a single warning however
    // many hotspots it has.
    if (scan.model->GetHotspot(m, h).rect.IsEmpty()) continue;
    out.Warning({ProjectScan::kConfigName, scan.SectionLine(MenuSection(kRectanglesSection, m)), m},
                "menu " + std::to_string(m) + " has hotspots but no highlight picture " +
                    HighlightPictureName(m) + ": nothing lights up under the mouse");
    return;
  }
}

}  // namespace

void CheckPictures(const ProjectScan& scan, Findings& out) {
  CheckRun(scan.menus, kMenuKind, out);
  CheckRun(scan.highlights, kHighlightKind, out);
  CheckSizes(scan, out);
  CheckMissingHighlight(scan, out);
}

}  // namespace zm::checker
