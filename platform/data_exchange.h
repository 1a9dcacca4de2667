#pragma once
// Moves values between a dialog's controls and its members, and checks them.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class Dialog;

class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool save) : dialog_(dialog), save_(save) {}
  bool IsSaving() const { return save_; }
  bool Failed() const { return failed_; }
  Dialog& GetDialog() { return dialog_; }

  // Remembers the control just exchanged, so a validation failure can put
  // the focus there.
  void PrepareControl(int32_t id) { lastControl_ = id; }
  int32_t LastControl() const { return lastControl_; }
  // Marks the exchange failed; the caller has told the user why.
  void Fail() { failed_ = true; }

 private:
  Dialog& dialog_;
  bool save_;
  bool failed_ = false;
  int32_t lastControl_ = -1;
};

void DDX_Text(DataExchange& dx, int32_t controlId, std::string& value);
void DDX_Check(DataExchange& dx, int32_t controlId, bool& value);
// Loading: limits the control to `characters`. Saving: a longer text stops
// the exchange with "Please enter no more than %1 characters." and puts the
// focus in the control last exchanged.
void DDV_MaxChars(DataExchange& dx, const std::string& value, size_t characters);

}  // namespace platform
