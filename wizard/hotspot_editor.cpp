/*
 * Lets the author mark, move, resize, edit and delete one menu's hotspots on top of its picture.
 * Mouse and key handlers turn input into a rectangle or a dialog's answer, build configuration
 * changes from it and hand them to StoreChecked; AfterStore then reads the list from the file
 * again and redraws. An edit is therefore not made in hotspots_ itself. The list and the snapshot
 * shownFrom_ are renewed together, and a store is refused once the file's entries for the menu
 * differ from that snapshot.
 */
#include "wizard/hotspot_editor.h"

#include <algorithm>
#include <utility>

#include "base/clamp.h"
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
  // Where nothing can be gripped a press starts a new band, so the cross stands for drawing.
  return PointerShape::kCross;
}

int64_t Area(const Rect& r) {
  return r.Width() * r.Height();
}

// From `from` to `to`, each way stopped at the coordinates' limits.
Point Delta(Point from, Point to) {
  // The subtraction is done in 64 bits because two 32-bit coordinates can lie further apart than
  // 32 bits hold: from -2000000000 to 2000000000 is 4000000000, which is clamped to 2147483647.
  return {ClampToInt32(int64_t{to.x} - from.x), ClampToInt32(int64_t{to.y} - from.y)};
}

}  // namespace

void HotspotEditor::Start(int32_t menu) {
  menu_ = menu;
  selected_ = 0;
  proposals_.clear();
  drag_ = Drag::kNone;
  ReadList();
  RedrawAll();
}

void HotspotEditor::ReadList() {
  // Replaces the whole list, so a pointer into it taken before a store is stale afterwards;
  // callers work out the areas to redraw first.
  hotspots_ = ReadMenuHotspots(host_.File(), menu_);
  // The same parse the list came from: nothing reads the file in between.
  shownFrom_ = host_.File().Snapshot();
}

void HotspotEditor::Stop() {
  if (!Active()) return;
  // OnPress took hold of the pointer for the drag, and no release will be handled to give it back.
  if (drag_ != Drag::kNone) host_.HoldPointer(false);
  menu_ = 0;
  hotspots_.clear();
  shownFrom_.reset();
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
  if (drag_ != Drag::kNone) host_.HoldPointer(false);
  drag_ = Drag::kNone;
  shownAt_.reset();
  band_.reset();
  ReadList();
  // The selection is a number, not a position in the list, so it survives the new read as long as
  // the file still has that entry.
  if (!Selected()) selected_ = 0;
  RedrawAll();
}

void HotspotEditor::RedrawAll() {
  host_.Redraw(host_.PictureArea());
}

void HotspotEditor::Propose(const std::vector<Rect>& proposals) {
  std::vector<Rect> stored;
  for (const StoredHotspot& h : hotspots_) stored.push_back(h.rect);
  // Leaves out what is already stored, so the menu's list has to be read first; Start does that
  // and also drops earlier proposals.
  proposals_ = UnmarkedProposals(proposals, stored);
  RedrawAll();
}

void HotspotEditor::Select(int32_t number) {
  if (number == selected_) return;
  Rect touched{};
  // The old outline's area is taken before selected_ changes, since Selected() follows that
  // number. Both outlines then get redrawn, and nothing else.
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
  // Set only after EndDrag, which still measures the old drag from the old anchor.
  anchor_ = last_ = point;
  moved_ = false;
  const StoredHotspot* selected = Selected();
  // The selected hotspot's grips are tried before anything else, so it can be resized even where
  // another hotspot overlaps it.
  Grip grip = selected ? GripAt(selected->rect, point) : Grip::kNone;
  if (grip == Grip::kNone) {
    // A press on empty picture picks 0, which drops the selection and leads to a band below; a
    // press on another hotspot selects it and can move it in the same drag.
    Select(PickAt(point));
    if (Selected()) grip = Grip::kInside;
  }
  // Wherever the button goes up, the drag ends there.
  host_.HoldPointer(true);
  if (grip != Grip::kNone) {
    drag_ = Drag::kGrip;
    grip_ = grip;
    // Moves are worked out from this rectangle and the whole distance since the press, not step by
    // step, so being stopped at the picture's edge adds up no error.
    dragStart_ = Selected()->rect;
    return;
  }
  drag_ = Drag::kBand;
}

int32_t HotspotEditor::PickAt(Point point) const {
  // The list's own hit test comes first. Entries whose rectangle counts as empty are then tried by
  // the rectangle they are shown with, so they can still be selected and corrected. 0 means
  // nothing is there.
  if (const int32_t number = HotspotAt(hotspots_, point)) return number;
  for (const StoredHotspot& h : hotspots_)
    if (h.rect.IsEmpty() && ShownRect(h.rect).Contains(point)) return h.number;
  return 0;
}

void HotspotEditor::OnMove(Point point, bool buttonDown) {
  if (drag_ != Drag::kNone && !buttonDown) {
    // The release never came (the pointer was taken away): the drag ends
    // where it was last seen with the button down, not where it is now.
    EndDrag(last_);
  }
  if (drag_ == Drag::kNone) {
    ShowPointer(point);
    return;
  }
  // Updated only while the button is down, which is what lets EndDrag(last_) finish a drag whose
  // release was lost.
  last_ = point;
  if (drag_ == Drag::kGrip) {
    // A press with a little hand jitter is a click: it moves nothing.
    if (!moved_ && !PastThreshold(point)) return;
    // Stays set until the next press, so a drag that returns close to its start keeps following
    // the pointer.
    moved_ = true;
    const Rect before = shownAt_.value_or(dragStart_);
    const Rect now = DraggedRect(dragStart_, grip_, Delta(anchor_, point), host_.PictureArea());
    // Common at the picture's edge, where the pointer goes on but the rectangle can't.
    if (now == before) return;
    shownAt_ = now;
    host_.Redraw(BoundingUnion(OverlayArea(before), OverlayArea(now)));
    return;
  }
  const Rect before = band_.value_or(Rect{});
  // The corners are put in order, so a band can be pulled any way: from (50,40) to (10,90) it
  // spans 10 to 50 across and 40 to 90 down.
  band_ = Intersection(OrderedCorners(anchor_, point), host_.PictureArea());
  host_.Redraw(BoundingUnion(OverlayArea(before), OverlayArea(*band_)));
}

void HotspotEditor::OnRelease(Point point) {
  if (drag_ != Drag::kNone) EndDrag(point);
  ShowPointer(point);
}

bool HotspotEditor::PastThreshold(Point point) const {
  const Point threshold = host_.DragThreshold();
  const int64_t dx = int64_t{point.x} - anchor_.x, dy = int64_t{point.y} - anchor_.y;
  // One direction is enough, and either sign counts: with a threshold of 4, a move of -4 across
  // passes and one of 3 does not. The 64-bit differences can be negated without overflow.
  return dx >= threshold.x || -dx >= threshold.x || dy >= threshold.y || -dy >= threshold.y;
}

void HotspotEditor::EndDrag(Point point) {
  // Cleared before the host is called, so that a Stop or Reload during one of those calls finds no
  // drag to end again.
  const Drag drag = std::exchange(drag_, Drag::kNone);
  host_.HoldPointer(false);
  if (drag == Drag::kGrip) {
    // Where the button went up, whichever moves came before; a release
    // within the drag threshold of the press moves nothing.
    const bool moved = moved_ || PastThreshold(point);
    const Rect shown =
        moved ? DraggedRect(dragStart_, grip_, Delta(anchor_, point), host_.PictureArea())
              : dragStart_;
    // What is on the screen now, which may differ from the final rectangle when the release came
    // without a last move; both areas need redrawing.
    const Rect drawn = shownAt_.value_or(dragStart_);
    shownAt_.reset();
    if (shown != dragStart_) {
      StoreRect(drawn, shown);
    } else if (drawn != dragStart_) {
      // Dragged back to where it began: the file needs no update, only the screen does.
      host_.Redraw(BoundingUnion(OverlayArea(drawn), OverlayArea(dragStart_)));
    }
    return;
  }
  const Rect band = band_.value_or(Rect{});
  band_.reset();
  if (!band.IsEmpty()) host_.Redraw(OverlayArea(band));
  // Taken from the release point and not from band_, which holds the last move and is unset if
  // there was none.
  const Rect marked = Intersection(OrderedCorners(anchor_, point), host_.PictureArea());
  // Dropped only when both sides are short: 1 by 1 is a click, while 1 by 30 goes on to
  // AddHotspot.
  if (marked.Width() < kLeastDrag && marked.Height() < kLeastDrag) return;
  AddHotspot(marked);
}

void HotspotEditor::OnDoubleClick(Point point) {
  const int32_t number = PickAt(point);
  const StoredHotspot* hotspot = FindHotspot(hotspots_, number);
  // The innermost of what is drawn there: a proposal inside a stored
  // hotspot is taken, a stored hotspot inside a proposal is edited.
  const Rect* proposal = nullptr;
  for (const Rect& p : proposals_)
    if (p.Contains(point) && (proposal == nullptr || Area(p) < Area(*proposal))) proposal = &p;
  // The proposal has to be strictly smaller; at equal area the stored hotspot is edited.
  if (proposal != nullptr &&
      (hotspot == nullptr || Area(*proposal) < Area(ShownRect(hotspot->rect)))) {
    // A copy, because AddHotspot erases the matching entry from proposals_ and a reference into
    // that vector would change under it.
    const Rect rect = *proposal;
    AddHotspot(rect);
    return;
  }
  if (hotspot == nullptr) return;
  Select(number);
  EditActions(number);
}

void HotspotEditor::ShowPointer(Point point) {
  const StoredHotspot* selected = Selected();
  Grip grip = selected ? GripAt(selected->rect, point) : Grip::kNone;
  if (grip == Grip::kNone && PickAt(point) != 0) grip = Grip::kInside;
  // The test for a grip keeps the sizing shapes where a grip reaches past the picture's edge; the
  // arrow is for outside with nothing to grip.
  host_.SetPointer(host_.PictureArea().Contains(point) || grip != Grip::kNone
                       ? PointerFor(grip)
                       : platform::PointerShape::kArrow);
}

// ---- The keyboard.

bool HotspotEditor::OnKey(int32_t key, uint32_t modifiers) {
  // True tells the caller the key was taken. Delete, Enter and the arrows are taken even when
  // nothing is selected.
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
  // Tested before plain Enter, whose condition would match this key as well.
  if (key == platform::kVkReturn && (modifiers & platform::kKeyAlt) != 0) {
    EditPosition();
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
    // Shift with Left moves the right edge by -1, making the hotspot one narrower; without Shift
    // the whole rectangle moves.
    const Rect to =
        DraggedRect(from, shift ? nudge.resizeGrip : Grip::kInside, nudge.by, host_.PictureArea());
    // Against the picture's edge the rectangle may come back unchanged, and then the file isn't
    // written.
    if (to != from) StoreRect(from, to);
    return true;
  }
  return false;
}

// ---- Changes.

void HotspotEditor::StoreRect(const Rect& from, const Rect& to) {
  if (!Selected()) return;
  // The entry written is that of the selected number; `from` serves only to redraw the place being
  // left.
  const ConfigChange change{MenuSection(kRectanglesSection, menu_), std::to_string(selected_),
                            FormatRectText(to)};
  AfterStore(StoreChecked({&change, 1}), BoundingUnion(OverlayArea(from), OverlayArea(to)));
}

void HotspotEditor::AddHotspot(const Rect& rect) {
  // Looked up before the dialog opens, so the author isn't asked for actions that no free number
  // could hold.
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
  const FileResult stored = StoreChecked(HotspotChanges(entry));
  if (stored) {
    std::erase(proposals_, rect);
    // Set ahead of AfterStore, which reads the list with the new entry in it and keeps the
    // selection only if its number is found there.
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
  // Both go in one store, so the action and its quit flag change together; the rectangle is left
  // as it is.
  const ConfigChange changes[] = {
      {MenuSection(kExecutableSection, menu_), key, answer->action},
      {MenuSection(kQuitSection, menu_), key, QuitFlagText(answer->quitAfterExecute)},
  };
  // Worked out before the store, since AfterStore refills the list that `hotspot` points into.
  const Rect touched = OverlayArea(hotspot->rect);
  AfterStore(StoreChecked(changes), touched);
}

void HotspotEditor::EditPosition() {
  const StoredHotspot* selected = Selected();
  if (selected == nullptr) {
    host_.Tell(kSelectAHotspotText);
    return;
  }
  // One stored turned round is shown, and stored back, with its corners in order.
  const std::optional<HotspotPosition> answer =
      host_.AskPosition({selected_, Normalized(selected->rect)});
  // Compared with the rectangle as stored, not as shown: accepting a turned-round one unchanged
  // still differs, and so gets written with its corners in order.
  if (!answer || (answer->number == selected_ && answer->rect == selected->rect)) return;
  const Rect from = selected->rect;
  if (answer->number == selected_) {
    StoreRect(from, answer->rect);
    return;
  }
  // Both entries in one update: the selected one under its new number,
  // the one that had it (if any) under the old.
  std::vector<ConfigChange> changes;
  const auto add = [&changes](const auto& more) {
    changes.insert(changes.end(), more.begin(), more.end());
  };
  // Renumbering 3 to 5 writes the selected entry as 5. If a 5 exists its data goes to 3, so the
  // two swap; if not, 3 is removed.
  add(HotspotChanges({.menu = menu_,
                      .key = answer->number,
                      .rect = answer->rect,
                      .action = selected->action,
                      .quitAfterExecute = selected->quitAfterExecute}));
  Rect touched = BoundingUnion(OverlayArea(from), OverlayArea(answer->rect));
  if (const StoredHotspot* other = FindHotspot(hotspots_, answer->number)) {
    add(HotspotChanges({.menu = menu_,
                        .key = selected_,
                        .rect = other->rect,
                        .action = other->action,
                        .quitAfterExecute = other->quitAfterExecute}));
    touched = BoundingUnion(touched, OverlayArea(other->rect));
  } else {
    add(RemoveHotspotChanges(menu_, selected_));
  }
  const FileResult stored = StoreChecked(changes);
  if (stored) selected_ = answer->number;
  AfterStore(stored, touched);
}

void HotspotEditor::DeleteSelected() {
  // Something must be selected, as Selected() is dereferenced below; OnKey checks that before
  // calling.
  const auto changes = RemoveHotspotChanges(menu_, selected_);
  const Rect touched = OverlayArea(Selected()->rect);
  const FileResult stored = StoreChecked(changes);
  if (stored) selected_ = 0;
  AfterStore(stored, touched);
}

void HotspotEditor::AcceptAllProposals() {
  if (!Active() || proposals_.empty()) {
    host_.Tell(kNothingProposedText);
    return;
  }
  std::vector<ConfigChange> changes;
  // A working copy that gains every accepted proposal, so the next search sees the numbers already
  // given out: with 1, 2 and 4 stored, three proposals get 3, 5 and 6.
  std::vector<StoredHotspot> taken = hotspots_;
  size_t accepted = 0;
  for (const Rect& proposal : proposals_) {
    const int32_t number = LowestFreeNumber(taken);
    if (number == 0) break;
    const HotspotEntry entry{
        .menu = menu_, .key = number, .rect = proposal, .action = {}, .quitAfterExecute = false};
    for (const ConfigChange& c : HotspotChanges(entry)) changes.push_back(c);
    taken.push_back({.number = number, .rect = proposal, .action = {}, .quitAfterExecute = false});
    // The new entry was appended at the end; this restores number order before the next search.
    std::ranges::sort(taken, {}, &StoredHotspot::number);
    ++accepted;
  }
  if (accepted < proposals_.size()) host_.Tell(ProposalsLeftOverText(proposals_.size() - accepted));
  if (changes.empty()) return;
  const FileResult stored = StoreChecked(changes);
  // Proposals are taken from the front, so the first `accepted` ones are those stored. The rest
  // stay proposed, and after a refused store all do.
  if (stored)
    proposals_.erase(proposals_.begin(), proposals_.begin() + static_cast<ptrdiff_t>(accepted));
  AfterStore(stored, host_.PictureArea());
}

FileResult HotspotEditor::StoreChecked(std::span<const ConfigChange> changes) {
  // The check gets its own share of the snapshot and a copy of the menu number, so it doesn't
  // depend on members that a later read replaces.
  const std::shared_ptr<const IniDocument> shown = shownFrom_;
  const int32_t menu = menu_;
  return host_.Store(changes, [shown, menu](const IniDocument& onDisk) {
    // Just this menu's entries are compared, so a change elsewhere in the file doesn't block the
    // store. Without a snapshot the store is refused.
    if (shown && SameHotspotEntries(*shown, onDisk, menu)) return FileResult{};
    return FileResult::Failed(kHotspotsChangedText);
  });
}

void HotspotEditor::AfterStore(const FileResult& stored, const Rect& touched) {
  // Refused or not, the list shows what the file holds.
  ReadList();
  if (!Selected()) selected_ = 0;
  if (!stored) {
    host_.Tell(ChangeNotSavedText(host_.File().Path(), stored.reason));
    // After a refusal the list just read may differ anywhere from what was drawn, so `touched` is
    // not enough.
    RedrawAll();
    return;
  }
  host_.Redraw(touched);
}

void HotspotEditor::DrawOverlay(platform::DrawingContext& dc, const Rect& clip) const {
  if (!Active()) return;
  // During a drag the moved rectangle comes from shownAt_ while the list keeps the stored one, so
  // giving up the drag needs no undoing.
  const OverlayScene scene{.hotspots = hotspots_,
                           .selected = selected_,
                           .selectedShownAt = shownAt_,
                           .proposals = proposals_,
                           .band = band_};
  // The namespace is needed: the bare name would find this member function instead of the free
  // one.
  wizard::DrawOverlay(dc, scene, clip);
}

}  // namespace zm::wizard
