#include "wizard/hotspot_editor.h"

#include <algorithm>
#include <utility>

#include "picture/hotspot_proposals.h"
#include "platform/window_message.h"
#include "project/menu_config.h"
#include "project/profile_names.h"
#include "project/quit_flag.h"
#include "project/rect_text.h"
#include "wizard/hotspot_overlay.h"
#include "wizard/wizard_messages.h"
#include "wizard/wizard_profile.h"

namespace zm::wizard {

namespace {

// A press and release this close together is a click, not a new hotspot.
constexpr int32_t kLeastDrag = 2;

platform::PointerShape PointerFor(Grip grip) {
  using platform::PointerShape;
  switch (grip) {
    case Grip::kInside:
      return PointerShape::kMove;
    case Grip::kTop:
    case Grip::kBottom:
      return PointerShape::kSizeNS;
    case Grip::kLeft:
    case Grip::kRight:
      return PointerShape::kSizeWE;
    case Grip::kTopLeft:
    case Grip::kBottomRight:
      return PointerShape::kSizeNWSE;
    case Grip::kTopRight:
    case Grip::kBottomLeft:
      return PointerShape::kSizeNESW;
    case Grip::kNone:
      break;
  }
  return PointerShape::kCross;
}

}  // namespace

void HotspotEditor::Start(int32_t menu) {
  menu_ = menu;
  selected_ = 0;
  proposals_.clear();
  drag_ = Drag::kNone;
  hotspots_ = ReadMenuHotspots(host_.File(), menu_);
  RedrawAll();
}

void HotspotEditor::Stop() {
  if (!Active()) return;
  menu_ = 0;
  hotspots_.clear();
  proposals_.clear();
  selected_ = 0;
  drag_ = Drag::kNone;
  shownAt_.reset();
  band_.reset();
  host_.SetPointer(platform::PointerShape::kArrow);
  RedrawAll();
}

void HotspotEditor::Reload() {
  if (!Active()) return;
  // A drag still open took hold of the list as it was.
  drag_ = Drag::kNone;
  shownAt_.reset();
  band_.reset();
  hotspots_ = ReadMenuHotspots(host_.File(), menu_);
  if (!Selected()) selected_ = 0;
  RedrawAll();
}

void HotspotEditor::RedrawAll() {
  host_.Redraw(host_.PictureArea());
}

void HotspotEditor::Propose(const std::vector<Rect>& proposals) {
  std::vector<Rect> stored;
  for (const StoredHotspot& h : hotspots_) stored.push_back(h.rect);
  proposals_ = UnmarkedProposals(proposals, stored);
  RedrawAll();
}

void HotspotEditor::Select(int32_t number) {
  if (number == selected_) return;
  Rect touched{};
  if (const StoredHotspot* old = Selected()) touched = OverlayArea(old->rect);
  selected_ = number;
  if (const StoredHotspot* now = Selected())
    touched = BoundingUnion(touched, OverlayArea(now->rect));
  if (!touched.IsEmpty()) host_.Redraw(touched);
}

// ---- The mouse.

void HotspotEditor::OnPress(Point point) {
  // Without capture a release beyond the window never arrives: a drag
  // still open ends where it was last seen.
  if (drag_ != Drag::kNone) EndDrag(last_);
  anchor_ = last_ = point;
  const StoredHotspot* selected = Selected();
  Grip grip = selected ? GripAt(selected->rect, point) : Grip::kNone;
  if (grip == Grip::kNone) {
    Select(HotspotAt(hotspots_, point));
    if (Selected()) grip = Grip::kInside;
  }
  if (grip != Grip::kNone) {
    drag_ = Drag::kGrip;
    grip_ = grip;
    dragStart_ = Selected()->rect;
    return;
  }
  drag_ = Drag::kBand;
}

void HotspotEditor::OnMove(Point point) {
  if (drag_ == Drag::kNone) {
    ShowPointer(point);
    return;
  }
  last_ = point;
  if (drag_ == Drag::kGrip) {
    const Rect before = shownAt_.value_or(dragStart_);
    const Rect now = DraggedRect(dragStart_, grip_, {point.x - anchor_.x, point.y - anchor_.y},
                                 host_.PictureArea());
    if (now == before) return;
    shownAt_ = now;
    host_.Redraw(BoundingUnion(OverlayArea(before), OverlayArea(now)));
    return;
  }
  const Rect before = band_.value_or(Rect{});
  band_ = Intersection(OrderedCorners(anchor_, point), host_.PictureArea());
  host_.Redraw(BoundingUnion(OverlayArea(before), OverlayArea(*band_)));
}

void HotspotEditor::OnRelease(Point point) {
  if (drag_ != Drag::kNone) EndDrag(point);
  ShowPointer(point);
}

void HotspotEditor::EndDrag(Point point) {
  const Drag drag = std::exchange(drag_, Drag::kNone);
  if (drag == Drag::kGrip) {
    // Where the button went up, whichever moves came before.
    const Rect shown = DraggedRect(dragStart_, grip_, {point.x - anchor_.x, point.y - anchor_.y},
                                   host_.PictureArea());
    const Rect drawn = shownAt_.value_or(dragStart_);
    shownAt_.reset();
    if (shown != dragStart_) {
      StoreRect(drawn, shown);
    } else if (drawn != dragStart_) {
      host_.Redraw(BoundingUnion(OverlayArea(drawn), OverlayArea(dragStart_)));
    }
    return;
  }
  const Rect band = band_.value_or(Rect{});
  band_.reset();
  if (!band.IsEmpty()) host_.Redraw(OverlayArea(band));
  const Rect marked = Intersection(OrderedCorners(anchor_, point), host_.PictureArea());
  if (marked.Width() < kLeastDrag && marked.Height() < kLeastDrag) return;
  AddHotspot(marked);
}

void HotspotEditor::OnDoubleClick(Point point) {
  if (const int32_t number = HotspotAt(hotspots_, point)) {
    Select(number);
    EditActions(number);
    return;
  }
  const auto proposal =
      std::ranges::find_if(proposals_, [&](const Rect& p) { return p.Contains(point); });
  if (proposal == proposals_.end()) return;
  const Rect rect = *proposal;
  AddHotspot(rect);
}

void HotspotEditor::ShowPointer(Point point) {
  const StoredHotspot* selected = Selected();
  Grip grip = selected ? GripAt(selected->rect, point) : Grip::kNone;
  if (grip == Grip::kNone && HotspotAt(hotspots_, point) != 0) grip = Grip::kInside;
  host_.SetPointer(host_.PictureArea().Contains(point) || grip != Grip::kNone
                       ? PointerFor(grip)
                       : platform::PointerShape::kArrow);
}

// ---- The keyboard.

bool HotspotEditor::OnKey(int32_t key, uint32_t modifiers) {
  const bool shift = (modifiers & platform::kKeyShift) != 0;
  if (key == platform::kVkTab) {
    Select(NextNumber(hotspots_, selected_, shift));
    return true;
  }
  const StoredHotspot* selected = Selected();
  if (key == platform::kVkDelete) {
    if (selected) DeleteSelected();
    return true;
  }
  if (key == platform::kVkReturn) {
    if (selected) EditActions(selected_);
    return true;
  }
  struct Nudge {
    int32_t key;
    Point by;
    Grip resizeGrip;
  };
  // Shift resizes from the right and bottom edges, so the top-left corner
  // stays where the author put it.
  static constexpr Nudge kNudges[] = {{platform::kVkLeft, {-1, 0}, Grip::kRight},
                                      {platform::kVkRight, {1, 0}, Grip::kRight},
                                      {platform::kVkUp, {0, -1}, Grip::kBottom},
                                      {platform::kVkDown, {0, 1}, Grip::kBottom}};
  for (const Nudge& nudge : kNudges) {
    if (nudge.key != key) continue;
    if (!selected) return true;
    const Rect from = selected->rect;
    const Rect to =
        DraggedRect(from, shift ? nudge.resizeGrip : Grip::kInside, nudge.by, host_.PictureArea());
    if (to != from) StoreRect(from, to);
    return true;
  }
  return false;
}

// ---- Changes.

void HotspotEditor::StoreRect(const Rect& from, const Rect& to) {
  if (!Selected()) return;
  const ConfigChange change{MenuSection(kRectanglesSection, menu_), std::to_string(selected_),
                            FormatRectText(to)};
  AfterStore(host_.Store({&change, 1}), BoundingUnion(OverlayArea(from), OverlayArea(to)));
}

void HotspotEditor::AddHotspot(const Rect& rect) {
  const int32_t number = LowestFreeNumber(hotspots_);
  if (number == 0) {
    host_.Tell(kMenuFullText);
    return;
  }
  const std::optional<HotspotActions> answer = host_.AskActions({});
  if (!answer) return;
  const HotspotEntry entry{.menu = menu_,
                           .key = number,
                           .rect = rect,
                           .action = answer->action,
                           .quitAfterExecute = answer->quitAfterExecute};
  const FileResult stored = host_.Store(HotspotChanges(entry));
  if (stored) {
    std::erase(proposals_, rect);
    selected_ = number;
  }
  AfterStore(stored, host_.PictureArea());
}

void HotspotEditor::EditActions(int32_t number) {
  const StoredHotspot* hotspot = FindHotspot(hotspots_, number);
  if (!hotspot) return;
  const std::optional<HotspotActions> answer =
      host_.AskActions({hotspot->action, hotspot->quitAfterExecute});
  if (!answer) return;
  const std::string key = std::to_string(number);
  const ConfigChange changes[] = {
      {MenuSection(kExecutableSection, menu_), key, answer->action},
      {MenuSection(kQuitSection, menu_), key, QuitFlagText(answer->quitAfterExecute)},
  };
  AfterStore(host_.Store(changes), OverlayArea(hotspot->rect));
}

void HotspotEditor::DeleteSelected() {
  const auto changes = RemoveHotspotChanges(menu_, selected_);
  const Rect touched = OverlayArea(Selected()->rect);
  const FileResult stored = host_.Store(changes);
  if (stored) selected_ = 0;
  AfterStore(stored, touched);
}

void HotspotEditor::AcceptAllProposals() {
  if (!Active() || proposals_.empty()) return;
  std::vector<ConfigChange> changes;
  std::vector<StoredHotspot> taken = hotspots_;
  size_t accepted = 0;
  for (const Rect& proposal : proposals_) {
    const int32_t number = LowestFreeNumber(taken);
    if (number == 0) break;
    const HotspotEntry entry{
        .menu = menu_, .key = number, .rect = proposal, .action = {}, .quitAfterExecute = false};
    for (const ConfigChange& c : HotspotChanges(entry)) changes.push_back(c);
    taken.push_back({.number = number, .rect = proposal, .action = {}, .quitAfterExecute = false});
    std::ranges::sort(taken, {}, &StoredHotspot::number);
    ++accepted;
  }
  if (accepted < proposals_.size()) host_.Tell(ProposalsLeftOverText(proposals_.size() - accepted));
  if (changes.empty()) return;
  const FileResult stored = host_.Store(changes);
  if (stored)
    proposals_.erase(proposals_.begin(), proposals_.begin() + static_cast<ptrdiff_t>(accepted));
  AfterStore(stored, host_.PictureArea());
}

void HotspotEditor::AfterStore(const FileResult& stored, const Rect& touched) {
  // Refused or not, the list shows what the file holds.
  hotspots_ = ReadMenuHotspots(host_.File(), menu_);
  if (!Selected()) selected_ = 0;
  if (!stored) {
    host_.Tell(ChangeNotSavedText(host_.File().Path(), stored.reason));
    RedrawAll();
    return;
  }
  host_.Redraw(touched);
}

void HotspotEditor::DrawOverlay(platform::DrawingContext& dc, const Rect& clip) const {
  if (!Active()) return;
  const OverlayScene scene{.hotspots = hotspots_,
                           .selected = selected_,
                           .selectedShownAt = shownAt_,
                           .proposals = proposals_,
                           .band = band_};
  wizard::DrawOverlay(dc, scene, clip);
}

}  // namespace zm::wizard
