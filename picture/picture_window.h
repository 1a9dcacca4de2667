#pragma once
// The common base of both main windows: a dialog that shows pictures from a
// table of image slots, one pixel per pixel, through the one drawing context
// it keeps for its whole life. The runner has 80 slots, the wizard one.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "picture/image_slot.h"
#include "picture/picture_file.h"
#include "platform/dialog.h"
#include "platform/drawing_context.h"
#include "platform/resource_templates.h"

namespace zm {

class PictureWindow : public platform::Dialog {
 public:
  PictureWindow(const platform::DialogTemplate& tmpl, int32_t slotCount);
  ~PictureWindow() override;

  // Loads the file into slot `slot` and rebuilds its palette. True when the
  // slot holds a picture afterwards. A file that does not open leaves the
  // slot as it was; one that is not a picture (or too large) empties it; a
  // read error empties it but keeps its palette.
  bool LoadPicture(const std::string& path, int32_t slot);
  // Builds the palette of m_nCurrentSlot anew from its picture.
  void RebuildSlotPalette();

  // Pictures read later: the slot stays empty until its file is read, a
  // piece at a time (LoadPendingPiece, while the window is idle) or at once
  // (LoadPendingNow; a paint of the slot does it first). A file that then
  // turns out missing or not a picture leaves the slot empty and is
  // reported to OnPendingPictureFailed. None of this changes
  // m_nCurrentSlot.
  void LoadPictureLater(const std::string& path, int32_t slot);
  bool IsPending(int32_t slot) const { return m_pending.contains(slot); }
  bool HasPending() const { return !m_pending.empty(); }
  // Reads up to `bytes` more of the slot's pending picture; true once it is
  // no longer pending.
  bool LoadPendingPiece(int32_t slot, size_t bytes);
  void LoadPendingNow(int32_t slot);
  // Empties the slot and forgets a picture pending for it.
  void EmptySlot(int32_t slot);
  // Selects and realises the palette of m_nCurrentSlot on `dc` for a paint,
  // then selects the previous palette back as a background palette.
  void RealizeSlotPalette(platform::DrawingContext& dc);
  // The window's palette turn: realises the current slot's palette in the
  // foreground and leaves the previous palette selected. Realising changes
  // nothing on the screen (DrawingContext::SelectPalette), so nothing is
  // repainted. Always true.
  bool OnQueryNewPalette() override;
  // Paints `rect` (client coordinates) of slot `slot`'s picture. Only the
  // window's own drawing context paints, and only while its handle is the
  // one noted at start-up; every request is traced first.
  void PaintSlotRect(Rect rect, platform::DrawingContext* dc, int32_t slot);

  int32_t SlotCount() const { return static_cast<int32_t>(m_slots.size()); }
  // Null outside the table.
  ImageSlot* Slot(int32_t slot);
  const ImageSlot* Slot(int32_t slot) const;

  int32_t CurrentSlot() const { return m_nCurrentSlot; }
  int32_t PictureWidth() const { return m_nPictureWidth; }
  int32_t PictureHeight() const { return m_nPictureHeight; }

 protected:
  // Called for every paint request before anything is painted.
  virtual void TracePaintRequest(const platform::DrawingContext* /*dc*/, const Rect& /*rect*/) {}
  // A pending picture did not load; its slot is empty.
  virtual void OnPendingPictureFailed(int32_t /*slot*/) {}
  // A picture was refused for its size (PictureFile::kTooLarge); its slot
  // is empty.
  virtual void OnPictureRefused(const PictureFile& /*file*/) {}
  // Selects the current slot's palette into `dc` as a foreground palette
  // and realises it, telling the user when it cannot be selected. Returns
  // the palette selected before (null with no palette or after a failure).
  const platform::Palette* SelectSlotPalette(platform::DrawingContext& dc);
  // Takes the window's drawing context and notes its handle; start-up calls
  // it once the window exists.
  void TakeWindowDC();
  // Deletes the palettes of all slots (the window is going away).
  void ReleaseSlotPalettes();
  // The paint of both main windows: begins and ends a paint, which erases
  // first when asked to (the picture comes from the erase); minimised, it
  // draws `icon` centred in the icon area.
  void PaintPictureOrIcon(const platform::IconResource* icon);

  std::vector<ImageSlot> m_slots;
  int32_t m_nCurrentSlot = 0;
  platform::DrawingContext* m_pWindowDC = nullptr;
  uintptr_t m_hWindowDC = 0;
  int32_t m_nPictureWidth = 0;
  int32_t m_nPictureHeight = 0;

 private:
  struct PendingPicture {
    std::string path;
    std::unique_ptr<PictureFileReader> reader;  // made at the first piece
  };
  // Puts what a pending read gave into its slot.
  void FinishPending(int32_t slot, PictureFile file);
  // The palette of `slot` made anew from its picture.
  void RebuildPalette(ImageSlot& slot);

  std::map<int32_t, PendingPicture> m_pending;
};

}  // namespace zm
