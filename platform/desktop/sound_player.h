#pragma once
// Asynchronous wave playback through SDL2, which is opened at run time: a
// machine without SDL or without the file simply hears nothing; one without
// an audio device is told so once, in one line on stderr (not ALSA's
// screenful). Loading SDL, opening the device and reading the file happen
// on a thread of the player's own, started with the first sound, so the
// caller's window never waits for them.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform::desktop {

class SoundPlayer {
 public:
  SoundPlayer();
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Plays the wave file at `path` from the start, replacing a sound still
  // playing or still to start; no path stops the sound. Returns at once.
  void Play(const std::optional<std::string>& path);
  // Returns once every sound asked for so far has started (or turned out
  // not to play): for measuring what a start costs.
  void WaitUntilStarted();
  // Ends the thread, closes the device and SDL (before the process exits).
  void Shutdown();

 private:
  struct Sdl;
  // The thread's loop: carries out the latest request until told to stop.
  void Serve();

  std::unique_ptr<Sdl> sdl_;  // the thread's alone while it runs
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable served_;
  bool serving_ = false;  // the thread is carrying out a request
  // The request not yet carried out: a path to play, or none to stop.
  std::optional<std::optional<std::string>> request_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform::desktop
