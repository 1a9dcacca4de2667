#pragma once
// The wizard's edit mode for one menu's stored hotspots: select (a click,
// Tab), move and resize (drags, arrow keys), delete, edit the actions, and
// add new ones at the lowest free number, each change one update of
// zelomar.ini; proposals from the pictures accepted one by one or all at
// once. The list is always what the file holds: after every change, and
// after a change the file refused, it is read again; a change is stored
// only while the file still holds the menu's hotspots as shown, so that
// what another program changed since is never overwritten.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "platform/drawing_context.h"
#include "platform/pointer_shape.h"
#include "project/config_file.h"
#include "wizard/hotspot_grips.h"
#include "wizard/menu_hotspots.h"

namespace zm::wizard {

// What a hotspot does, as the Configure Highlight Actions dialog asks it.
struct HotspotActions {
  std::string action;
  bool quitAfterExecute = false;
};

// Where a hotspot is and its number, as the Hotspot Position dialog asks them.
struct HotspotPosition {
  int32_t number = 0;
  Rect rect{};
};

// What the edit mode needs of the window it works in.
class EditorHost {
 public:
  virtual ~EditorHost() = default;
  virtual Rect PictureArea() const = 0;
  // Paints the picture over `area`, then the edit mode's overlay there.
  virtual void Redraw(const Rect& area) = 0;
  // Stores the changes as one update the author can undo, if `check`
  // passes on the file as it is under the edit lock.
  virtual FileResult Store(std::span<const ConfigChange> changes,
                           const ConfigFile::ApplyCheck& check) = 0;
  virtual const ConfigFile& File() const = 0;
  // The dialog filled with `shown`; nullopt when cancelled.
  virtual std::optional<HotspotActions> AskActions(const HotspotActions& shown) = 0;
  // The Hotspot Position dialog filled with `shown`; nullopt when cancelled.
  virtual std::optional<HotspotPosition> AskPosition(const HotspotPosition& shown) = 0;
  virtual void Tell(const std::string& text) = 0;
  virtual void SetPointer(platform::PointerShape shape) = 0;
  // Holds the pointer for a drag: its moves and release come wherever it is.
  virtual void HoldPointer(bool held) = 0;
  // How far the pointer moves with the button down before a press on a
  // hotspot moves or resizes it (the system's drag threshold).
  virtual Point DragThreshold() const = 0;
};

class HotspotEditor {
 public:
  explicit HotspotEditor(EditorHost& host) : host_(host) {}

  bool Active() const { return menu_ != 0; }
  int32_t Menu() const { return menu_; }
  // Reads the menu's hotspots and draws them; Stop forgets them, the
  // selection and the proposals, and repaints the picture plain.
  void Start(int32_t menu);
  void Stop();
  // Reads the list again (the file was changed) and redraws it.
  void Reload();
  // Shows these rectangles as proposals, less those that cover a stored
  // hotspot.
  void Propose(const std::vector<Rect>& proposals);
  std::span<const Rect> Proposals() const { return proposals_; }
  // Stores every proposal as a hotspot without an action, in one update.
  void AcceptAllProposals();

  void OnPress(Point point);
  // With a drag open, the drag follows once past the drag threshold (and
  // ends where last seen when the button is no longer down: its release was
  // lost); otherwise the pointer shows what a press would do.
  void OnMove(Point point, bool buttonDown);
  void OnRelease(Point point);
  void OnDoubleClick(Point point);
  // The selected hotspot's place and number in the Hotspot Position
  // dialog. A new number swaps it with the hotspot that had it, as one
  // change: how the author chooses which one the runner lights where they
  // overlap.
  void EditPosition();
  // Tab, arrows, Delete, Return and Alt+Return; false for any other key.
  bool OnKey(int32_t virtualKey, uint32_t modifiers);

  void DrawOverlay(platform::DrawingContext& dc, const Rect& clip) const;

 private:
  enum class Drag { kNone, kGrip, kBand };

  const StoredHotspot* Selected() const { return FindHotspot(hotspots_, selected_); }
  // The list and the file's parse it was read from.
  void ReadList();
  // The hotspot a press at `point` takes: the one the runner lights there,
  // else one it can never light drawn there.
  int32_t PickAt(Point point) const;
  // Stores the changes if the file still holds the menu's hotspots as shown.
  FileResult StoreChecked(std::span<const ConfigChange> changes);
  void Select(int32_t number);
  // Stores a change of the selected hotspot's rectangle.
  void StoreRect(const Rect& from, const Rect& to);
  void AddHotspot(const Rect& rect);
  void EditActions(int32_t number);
  void DeleteSelected();
  // After a store: the list as the file is, and what changed redrawn.
  void AfterStore(const FileResult& stored, const Rect& touched);
  void ShowPointer(Point point);
  // Whether the pointer at `point` is past the drag threshold from the press.
  bool PastThreshold(Point point) const;
  void EndDrag(Point point);
  void RedrawAll();

  EditorHost& host_;
  int32_t menu_ = 0;
  std::vector<StoredHotspot> hotspots_;
  std::shared_ptr<const IniDocument> shownFrom_;
  int32_t selected_ = 0;
  std::vector<Rect> proposals_;

  Drag drag_ = Drag::kNone;
  Grip grip_ = Grip::kNone;
  Point anchor_{};
  Point last_{};        // where the pointer was last seen during a drag
  bool moved_ = false;  // a grip drag went past the drag threshold
  Rect dragStart_{};
  std::optional<Rect> shownAt_;  // the selected hotspot while dragged
  std::optional<Rect> band_;
};

}  // namespace zm::wizard
