/*
 * Reports problems in a project's sounds, title and debug-log setting as findings. CheckSettings
 * takes the values from the model that the scan carries, and asks the scan for a setting's line so
 * that a finding can point into the configuration file. A configured sound is resolved to a path
 * and then checked as a wave file, and WaveProblemText words the result for configured sounds and
 * the start-up sound alike. Findings go into the caller's object in the order the checks run.
 */
#include <string>

#include "checker/checks.h"
#include "platform/sound_request.h"
#include "platform/wave_file.h"

namespace zm::checker {

namespace {

// Gives a clause that fits after "cannot be played: ". It is empty for kNone, so callers test for
// that value first.
std::string WaveProblemText(const platform::WaveCheck& check) {
  switch (check.problem) {
    case platform::WaveProblem::kNone:
      break;
    case platform::WaveProblem::kUnreadable:
      return "it cannot be read";
    case platform::WaveProblem::kNotWave:
      return "it is not a WAV file";
    case platform::WaveProblem::kNoFormat:
      return "its format chunk is missing or short";
    case platform::WaveProblem::kEncoding:
      // The tag is printed in decimal, so 0x55 reads "format 85 (MP3)".
      return "its sound is encoded as format " + std::to_string(check.encoding) +
             (check.encoding == 0x55 ? " (MP3)" : "") + ", which the runner cannot decode";
    case platform::WaveProblem::kLayout:
      return "its channels, rate or sample size are not ones the runner plays";
    case platform::WaveProblem::kNoData:
      return "it holds no sound data";
  }
  return {};
}

void CheckSound(const ProjectScan& scan, const SettingKey& setting, const std::string& name,
                Findings& out) {
  // An empty name is no finding: the setting names no sound.
  if (name.empty()) return;
  const IniLine* line = scan.SettingLine(setting);
  const Where where{ProjectScan::kConfigName, line != nullptr ? line->number : 0};
  const std::string sound = "sound " + Quoted(name);
  // Tested before resolving, so the placeholder gets its own message and not "does not exist".
  if (name == kSoundPlaceholder) {
    out.Error(where, sound + " is the wizard's placeholder, not a file");
    return;
  }
  const platform::SoundRequest request = platform::ResolveSound(name);
  if (!request.path) {
    out.Error(where, sound + " does not exist");
    return;
  }
  const platform::WaveCheck check = platform::CheckWaveFile(*request.path);
  if (check.problem != platform::WaveProblem::kNone)
    out.Error(where, sound + " cannot be played: " + WaveProblemText(check));
}

}  // namespace

void CheckSettings(const ProjectScan& scan, Findings& out) {
  const MenuConfig& model = *scan.model;
  CheckSound(scan, kPassOverSoundKey, model.passOverSound, out);
  CheckSound(scan, kSelectSoundKey, model.selectSound, out);
  CheckSound(scan, kMenuChangeSoundKey, model.menuChangeSound, out);

  // Played at every start, when it is there.
  const platform::SoundRequest startup = platform::ResolveSound(kStartupSoundFile);
  // Unlike a configured sound, a start-up sound that is not there is no finding.
  if (startup.path) {
    const platform::WaveCheck check = platform::CheckWaveFile(*startup.path);
    if (check.problem != platform::WaveProblem::kNone)
      out.Error({*startup.path}, "cannot be played at start-up: " + WaveProblemText(check));
  }

  if (model.title == kTitlePlaceholder) {
    const IniLine* line = scan.SettingLine(kTitleKey);
    out.Warning({ProjectScan::kConfigName, line != nullptr ? line->number : 0},
                "the title is still the wizard's placeholder");
  }
  if (scan.logging) {
    const IniLine* line = scan.SettingLine(kLoggingKey);
    out.Error({ProjectScan::kConfigName, line != nullptr ? line->number : 0},
              std::string("the debug log is on: the runner writes ") + kDebugLogFile +
                  " into its own folder, and ends at once where it cannot, as on a read-only "
                  "medium");
  }
}

}  // namespace zm::checker
