#pragma once
// Asynchronous wave playback through SDL2, which is opened at run time: a
// machine without SDL, without an audio device or without the file simply
// hears nothing. The audio device is opened on the first sound.

#include <memory>
#include <optional>
#include <string>

namespace platform::desktop {

class SoundPlayer {
 public:
  SoundPlayer();
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Plays the wave file at `path` from the start, replacing a sound still
  // playing; no path stops the sound. Returns at once.
  void Play(const std::optional<std::string>& path);
  // Closes the device and SDL (before the process exits).
  void Shutdown();

 private:
  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
};

}  // namespace platform::desktop
