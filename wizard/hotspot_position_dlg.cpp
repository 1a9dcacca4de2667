/*
 * Moves a hotspot's number and rectangle between members and text fields, in both directions
 * through one exchange routine. Going out, the members are turned into text; coming back, the text
 * is parsed and range-checked field by field, and the first bad field ends the exchange with a
 * message.
 */
#include "wizard/hotspot_position_dlg.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/app.h"
#include "platform/data_exchange.h"
#include "project/menu_config.h"
#include "wizard/resources/wizard_resources.h"

namespace zm::wizard {

namespace {

// Kept in 64 bits because the width limit can exceed 32: with left at -10, kMost - left is
// 2147483657, which still puts the right edge exactly at kMost.
constexpr int64_t kLeast = std::numeric_limits<int32_t>::min();
constexpr int64_t kMost = std::numeric_limits<int32_t>::max();

// A whole decimal number (blanks around it allowed), or nullopt.
std::optional<int64_t> WholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing must consume the whole text, so "12a" is refused, as are an empty field, a leading
  // plus sign and a number too large for 64 bits.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The field's number when it lies in [least, most]; otherwise says so,
// puts the focus there and stops the exchange.
int64_t Checked(platform::DataExchange& dx, int32_t id, const std::string& text, int64_t least,
                int64_t most) {
  // After one failure the later fields are skipped, so the author sees a single message and the
  // focus stays on the first bad field.
  if (dx.Failed()) return 0;
  const std::optional<int64_t> value = WholeNumber(text);
  if (value && *value >= least && *value <= most) return *value;
  platform::AfxMessageBox("Please enter a whole number from " + std::to_string(least) + " to " +
                          std::to_string(most) + ".");
  dx.GetDialog().GotoDlgCtrl(id);
  dx.Fail();
  return 0;
}

}  // namespace

CHotspotPositionDlg::CHotspotPositionDlg() : Dialog(HotspotPositionDialogTemplate()) {}

void CHotspotPositionDlg::DoDataExchange(platform::DataExchange& dx) {
  if (!dx.IsSaving()) {
    number_ = std::to_string(m_nNumber);
    left_ = std::to_string(m_rect.left);
    top_ = std::to_string(m_rect.top);
    width_ = std::to_string(m_rect.Width());
    height_ = std::to_string(m_rect.Height());
  }
  platform::DDX_Text(dx, IDC_HOTSPOT_NUMBER, number_);
  platform::DDX_Text(dx, IDC_HOTSPOT_LEFT, left_);
  platform::DDX_Text(dx, IDC_HOTSPOT_TOP, top_);
  platform::DDX_Text(dx, IDC_HOTSPOT_WIDTH, width_);
  platform::DDX_Text(dx, IDC_HOTSPOT_HEIGHT, height_);
  if (!dx.IsSaving() || dx.Failed()) return;
  const int64_t number = Checked(dx, IDC_HOTSPOT_NUMBER, number_, 1, MAX_HOTSPOTS);
  // One below the maximum leaves room for a width of at least 1: left 2147483646 allows width 1
  // only.
  const int64_t left = Checked(dx, IDC_HOTSPOT_LEFT, left_, kLeast, kMost - 1);
  const int64_t top = Checked(dx, IDC_HOTSPOT_TOP, top_, kLeast, kMost - 1);
  // The right and bottom edges stay within what the file can store.
  const int64_t width = Checked(dx, IDC_HOTSPOT_WIDTH, width_, 1, kMost - left);
  const int64_t height = Checked(dx, IDC_HOTSPOT_HEIGHT, height_, 1, kMost - top);
  // The members are written only once all five fields have passed, so a refused entry leaves the
  // previous number and rectangle whole.
  if (dx.Failed()) return;
  m_nNumber = static_cast<int32_t>(number);
  m_rect = {static_cast<int32_t>(left), static_cast<int32_t>(top),
            static_cast<int32_t>(left + width), static_cast<int32_t>(top + height)};
}

}  // namespace zm::wizard
