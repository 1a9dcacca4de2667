/*
 * Copies fields between a dialog's controls and its members, in the direction the DataExchange
 * holds, and checks text lengths. The calls share that object: a DDX call records its control, and
 * the DDV call for the same field must follow directly, as it limits or focuses the control
 * recorded last.
 */
#include "platform/data_exchange.h"

#include <stdexcept>
#include <string>

#include "platform/app.h"
#include "platform/dialog.h"

namespace platform {

namespace {

ControlState& ControlOf(DataExchange& dx, int32_t id) {
  ControlState* state = dx.GetDialog().Control(id);
  if (!state) throw std::logic_error("data exchange with missing control " + std::to_string(id));
  return *state;
}

}  // namespace

// After a failed validation the exchange stops, as the framework's does by
// unwinding: later fields keep their values.

void DDX_Text(DataExchange& dx, int32_t controlId, std::string& value) {
  if (dx.Failed()) return;
  dx.PrepareControl(controlId);
  // Looked up in both directions, so a wrong id throws when loading too.
  ControlState& state = ControlOf(dx, controlId);
  if (dx.IsSaving())
    value = state.text;
  else
    dx.GetDialog().SetDlgItemText(controlId, value);
}

void DDX_Check(DataExchange& dx, int32_t controlId, bool& value) {
  if (dx.Failed()) return;
  dx.PrepareControl(controlId);
  ControlState& state = ControlOf(dx, controlId);
  if (dx.IsSaving())
    value = state.checked;
  else
    dx.GetDialog().CheckDlgButton(controlId, value);
}

void DDV_MaxChars(DataExchange& dx, const std::string& value, size_t characters) {
  if (dx.Failed()) return;
  int32_t control = dx.LastControl();
  if (!dx.IsSaving()) {
    // -1 means that no control has been exchanged yet.
    if (control != -1) dx.GetDialog().LimitText(control, characters);
    return;
  }
  // A text of exactly the limit passes.
  if (value.size() <= characters) return;
  AfxMessageBox("Please enter no more than " + std::to_string(characters) + " characters.",
                kMbOk | kMbIconExclamation);
  if (control != -1) dx.GetDialog().GotoDlgCtrl(control);
  dx.Fail();
}

}  // namespace platform
