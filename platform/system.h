#pragma once
// The backend: everything a program asks of the desktop besides its own
// windows' contents. One implementation runs headless (tests), one on a real
// desktop; a program never knows which.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "platform/resource_templates.h"
#include "platform/system_values.h"

namespace platform {

class Dialog;
class WindowPeer;

struct OpenFileOptions {
  std::string defaultExtension{};  // added when the chosen name has none
  // Pairs of description and pattern, e.g. {"bmp Files (*.bmp)", "*.bmp"}.
  std::vector<std::pair<std::string, std::string>> filters{};
  bool fileMustExist = true;
};

class System {
 public:
  virtual ~System() = default;

  // Windows.
  virtual std::unique_ptr<WindowPeer> CreatePeer(Dialog& dialog) = 0;
  // Runs the dialog's message loop until it ends. The dialog is created,
  // initialised and shown already (Dialog::InitAndShow); the loop handles
  // what is pending first (Dialog::RunPending: posted messages, the first
  // paint), then input, calling RunPending whenever it is idle.
  virtual void RunModalLoop(Dialog& dialog) = 0;

  // Horizontal and vertical dialog base units of a template font in pixels:
  // a dialog unit is base x / 4 pixels across and base y / 8 pixels down.
  // Dialogs size themselves from their templates with these. The default
  // is a fixed table (see dialog.cpp); a backend may measure its font.
  virtual std::pair<int, int> DialogBaseUnits(const std::string& fontName, int points);

  // Modal helpers. `owner` may be null.
  virtual int32_t MessageBox(Dialog* owner, const std::string& text, const std::string& caption,
                             uint32_t type) = 0;
  // Returns the chosen command, or nullopt when the menu was dismissed.
  virtual std::optional<int32_t> TrackPopupMenu(const MenuTemplate& menu, zm::Point screen,
                                                Dialog& owner) = 0;
  // Returns the chosen file's full path. Choosing a file makes its folder
  // the process's current directory.
  virtual std::optional<std::string> ShowOpenFileDialog(const OpenFileOptions& options,
                                                        Dialog* owner) = 0;

  // Facts about the desktop.
  virtual int32_t GetSystemMetrics(SystemMetric metric) = 0;
  virtual zm::Rect DesktopRect() = 0;
  // The largest client area a window may have, in picture pixels: by
  // default the desktop's; a backend that shows large pictures scaled down
  // allows more. A damaged header's size claim never grows a window further.
  virtual zm::Rect LargestClientRect() { return DesktopRect(); }
  // Full path of the running program.
  virtual std::string ModuleFileName() = 0;

  // Effects.
  // Plays a wave file asynchronously; a new sound replaces one still playing.
  virtual void PlaySoundAsync(const std::string& name) = 0;
  // Opens a program or document as the desktop's "open" would, without
  // waiting and never through a shell. What cannot be opened is reported to
  // the user in a message box naming the file and why (CannotOpenText), as
  // Windows' shell does, before this returns; a document whose opener fails
  // is reported once the opener has ended, which only the desktop learns
  // (it looks while idle, and before the program ends).
  virtual void OpenWithShell(const std::string& file,
                             const std::optional<std::string>& parameters) = 0;
  // Ends the process with this exit code.
  [[noreturn]] virtual void ExitProcess(int code) = 0;

  // Whether a failure that keeps the program from starting is shown in a
  // message box as well as on standard error: where the program's
  // standard error goes nowhere its user looks (a Windows program started
  // from the desktop).
  virtual bool BoxesStartupFailures() { return false; }
};

}  // namespace platform
