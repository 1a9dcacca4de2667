#include "picture/picture_window.h"

#include <cstdint>
#include <utility>

#include "base/clamp.h"
#include "picture/picture_file.h"
#include "platform/app.h"
#include "platform/system.h"
#include "platform/windows_name.h"

namespace zm {

PictureWindow::PictureWindow(const platform::DialogTemplate& tmpl, int32_t slotCount)
    : platform::Dialog(tmpl), m_slots(static_cast<size_t>(slotCount > 0 ? slotCount : 0)) {}

PictureWindow::~PictureWindow() = default;

ImageSlot* PictureWindow::Slot(int32_t slot) {
  if (slot < 0 || slot >= SlotCount()) return nullptr;
  return &m_slots[static_cast<size_t>(slot)];
}

const ImageSlot* PictureWindow::Slot(int32_t slot) const {
  if (slot < 0 || slot >= SlotCount()) return nullptr;
  return &m_slots[static_cast<size_t>(slot)];
}

void PictureWindow::TakeWindowDC() {
  m_pWindowDC = GetDC();
  m_hWindowDC = m_pWindowDC != nullptr ? m_pWindowDC->Handle() : 0;
}

bool PictureWindow::LoadPicture(const std::string& path, int32_t slot) {
  m_nCurrentSlot = slot;
  ImageSlot* target = Slot(slot);
  if (target == nullptr) return false;
  m_pending.erase(slot);  // this load takes the place of a later one

  PictureFile file = ReadPictureFile(path);
  if (file.outcome == PictureFile::Outcome::kNoFile) return false;  // the slot keeps what it held
  if (file.outcome == PictureFile::Outcome::kTooLarge) OnPictureRefused(file);
  target->block = std::move(file.block);
  // After a read error the picture counts as not loaded; its old palette
  // stays until the next load that reads a file.
  if (file.outcome == PictureFile::Outcome::kReadError) return false;
  RebuildSlotPalette();
  return !target->IsEmpty();
}

void PictureWindow::RebuildSlotPalette() {
  if (ImageSlot* slot = Slot(m_nCurrentSlot)) RebuildPalette(*slot);
}

void PictureWindow::RebuildPalette(ImageSlot& slot) {
  slot.palette.reset();
  if (slot.IsEmpty()) return;
  slot.palette = std::make_unique<platform::Palette>();
  if (!MakePalette(slot.Block(), *slot.palette)) slot.palette.reset();
}

void PictureWindow::LoadPictureLater(const std::string& path, int32_t slot) {
  if (Slot(slot) == nullptr) return;
  m_pending[slot] = PendingPicture{path, nullptr};
}

bool PictureWindow::LoadPendingPiece(int32_t slot, size_t bytes) {
  auto it = m_pending.find(slot);
  if (it == m_pending.end()) return true;
  PendingPicture& pending = it->second;
  if (!pending.reader) pending.reader = std::make_unique<PictureFileReader>(pending.path);
  if (!pending.reader->ReadPiece(bytes)) return false;
  PictureFile file = pending.reader->Take();
  m_pending.erase(it);
  FinishPending(slot, std::move(file));
  return true;
}

void PictureWindow::LoadPendingNow(int32_t slot) {
  LoadPendingPiece(slot, SIZE_MAX);
}

void PictureWindow::FinishPending(int32_t slot, PictureFile file) {
  ImageSlot& target = m_slots[static_cast<size_t>(slot)];
  // As a load at start-up: what was read fills the slot, and anything else
  // leaves it as empty as it was.
  if (file.outcome == PictureFile::Outcome::kLoaded) {
    target.block = std::move(file.block);
    RebuildPalette(target);
  }
  if (file.outcome == PictureFile::Outcome::kTooLarge) OnPictureRefused(file);
  if (target.IsEmpty()) OnPendingPictureFailed(slot);
}

void PictureWindow::EmptySlot(int32_t slot) {
  m_pending.erase(slot);
  if (ImageSlot* s = Slot(slot)) *s = ImageSlot{};
}

const platform::Palette* PictureWindow::SelectSlotPalette(platform::DrawingContext& dc) {
  const ImageSlot* slot = Slot(m_nCurrentSlot);
  if (slot == nullptr || !slot->palette) return nullptr;
  const platform::Palette* previous = dc.SelectPalette(slot->palette.get(), false);
  if (previous == nullptr) {
    platform::AfxMessageBox("SelectPallete failed", platform::kMbOk);
    return nullptr;
  }
  dc.RealizePalette();
  return previous;
}

void PictureWindow::RealizeSlotPalette(platform::DrawingContext& dc) {
  if (const platform::Palette* previous = SelectSlotPalette(dc)) dc.SelectPalette(previous, true);
}

bool PictureWindow::OnQueryNewPalette() {
  if (m_pWindowDC == nullptr) return true;
  const platform::Palette* previous = SelectSlotPalette(*m_pWindowDC);
  if (previous == nullptr) return true;
  m_pWindowDC->SelectPalette(previous, true);
  m_pWindowDC->RealizePalette();
  return true;
}

void PictureWindow::PaintSlotRect(Rect rect, platform::DrawingContext* dc, int32_t slot) {
  m_nCurrentSlot = slot;
  const Rect dest = rect;
  TracePaintRequest(dc, rect);

  // Only the window's own context paints, and only while it is still valid.
  if (dc == nullptr || dc != m_pWindowDC || dc->Handle() != m_hWindowDC) return;
  // A picture still to be read is read now, so that its palette is realised
  // and its pixels painted as if it had been there from the start.
  LoadPendingNow(slot);
  RealizeSlotPalette(*dc);

  const ImageSlot* source = Slot(slot);
  if (source == nullptr || source->IsEmpty()) return;
  m_nPictureWidth = HeaderWidth(*source->block);
  m_nPictureHeight = PictureRows(*source->block);
  PaintDibRect(*dc, dest, source->Block(), {0, 0, m_nPictureWidth, m_nPictureHeight},
               source->palette.get());
}

void PictureWindow::PaintPictureOrIcon(const platform::IconResource* icon) {
  platform::PaintScope paint(*this);
  if (!IsIconic() || icon == nullptr) return;
  // The icon background is the platform's own; only the icon is ours.
  platform::System& system = platform::CurrentApp().GetSystem();
  const Rect client = GetClientRect();
  const int32_t cxIcon = system.GetSystemMetrics(platform::SystemMetric::kCxIcon);
  const int32_t cyIcon = system.GetSystemMetrics(platform::SystemMetric::kCyIcon);
  const int32_t x = static_cast<int32_t>((client.Width() - cxIcon + 1) / 2);
  const int32_t y = static_cast<int32_t>((client.Height() - cyIcon + 1) / 2);
  paint.DC().DrawIcon(x, y, *icon);
}

void PictureWindow::ReleaseSlotPalettes() {
  for (ImageSlot& slot : m_slots) slot.palette.reset();
}

}  // namespace zm
