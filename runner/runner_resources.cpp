/*
 * Builds the dialog template and the icon once each, on the first call that asks, and hands out
 * the same object by reference afterwards.
 */
#include "runner/runner_resources.h"

#include <array>

#include "app/icon_art.h"
#include "app/main_window_template.h"
#include "runner/runner_icon_art.h"

namespace zm::runner {

const platform::DialogTemplate& MenuRunnerDialogTemplate() {
  static const platform::DialogTemplate tmpl = MainWindowTemplate(true);
  return tmpl;
}

const platform::IconResource& MainFrameIcon() {
  static const platform::IconResource icon = IconFromArt(IDR_MAINFRAME, kIconRows, kInks);
  return icon;
}

}  // namespace zm::runner
