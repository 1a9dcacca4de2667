#include "platform/desktop/sound_player.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform::desktop {

namespace {

// ALSA's error reporting, reached through the library SDL opens itself:
// without a sound card ALSA writes a screenful of configuration errors to
// stderr on each try; we say it once, in a line of our own.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Sets ALSA's error handler (null: ALSA's own, which prints). The library is
// opened, and kept, only where it is installed: dlopen hands SDL the same copy.
void SetAlsaErrorHandler(AlsaErrorHandler handler) {
  static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  if (auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(handler);
}

}  // namespace

// The few SDL functions we call, looked up in the shared library.
struct SoundPlayer::Sdl {
  void* library = nullptr;
  bool tried = false;
  bool deviceFailed = false;
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec spec{};

  decltype(&SDL_SetHint) SetHint = nullptr;
  decltype(&SDL_GetError) GetError = nullptr;
  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
  decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
  decltype(&SDL_LockAudioDevice) LockAudioDevice = nullptr;
  decltype(&SDL_UnlockAudioDevice) UnlockAudioDevice = nullptr;
  decltype(&SDL_RWFromFile) RWFromFile = nullptr;
  decltype(&SDL_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&SDL_FreeWAV) FreeWAV = nullptr;
  decltype(&SDL_NewAudioStream) NewAudioStream = nullptr;
  decltype(&SDL_AudioStreamPut) AudioStreamPut = nullptr;
  decltype(&SDL_AudioStreamFlush) AudioStreamFlush = nullptr;
  decltype(&SDL_AudioStreamAvailable) AudioStreamAvailable = nullptr;
  decltype(&SDL_AudioStreamGet) AudioStreamGet = nullptr;
  decltype(&SDL_FreeAudioStream) FreeAudioStream = nullptr;

  template <typename F>
  bool Bind(F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
  }

  bool Load() {
    if (tried) return library != nullptr;
    tried = true;
    for (const char* name : {"libSDL2-2.0.so.0", "libSDL2-2.0.so", "libSDL2.so"}) {
      library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
      if (library) break;
    }
    if (!library) return false;
    bool ok =
        Bind(SetHint, "SDL_SetHint") && Bind(GetError, "SDL_GetError") &&
        Bind(InitSubSystem, "SDL_InitSubSystem") && Bind(QuitSubSystem, "SDL_QuitSubSystem") &&
        Bind(OpenAudioDevice, "SDL_OpenAudioDevice") &&
        Bind(CloseAudioDevice, "SDL_CloseAudioDevice") &&
        Bind(PauseAudioDevice, "SDL_PauseAudioDevice") &&
        Bind(LockAudioDevice, "SDL_LockAudioDevice") &&
        Bind(UnlockAudioDevice, "SDL_UnlockAudioDevice") && Bind(RWFromFile, "SDL_RWFromFile") &&
        Bind(LoadWAV_RW, "SDL_LoadWAV_RW") && Bind(FreeWAV, "SDL_FreeWAV") &&
        Bind(NewAudioStream, "SDL_NewAudioStream") && Bind(AudioStreamPut, "SDL_AudioStreamPut") &&
        Bind(AudioStreamFlush, "SDL_AudioStreamFlush") &&
        Bind(AudioStreamAvailable, "SDL_AudioStreamAvailable") &&
        Bind(AudioStreamGet, "SDL_AudioStreamGet") && Bind(FreeAudioStream, "SDL_FreeAudioStream");
    if (!ok) {
      dlclose(library);
      library = nullptr;
    }
    return ok;
  }

  bool OpenDevice() {
    if (device) return true;
    if (deviceFailed || !Load()) return false;
    // SDL would otherwise turn SIGINT and SIGTERM into events nobody reads,
    // and the program could no longer be stopped.
    SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SetAlsaErrorHandler(&IgnoreAlsaError);
    if (InitSubSystem(SDL_INIT_AUDIO) != 0) return NoDevice();
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Sdl::Fill;
    want.userdata = this;
    // No changes allowed: SDL converts to what the device takes, and every
    // sound is converted to this one format.
    device = OpenAudioDevice(nullptr, 0, &want, &spec, 0);
    if (!device) {
      const bool none = NoDevice();
      QuitSubSystem(SDL_INIT_AUDIO);
      return none;
    }
    SetAlsaErrorHandler(nullptr);  // a device that fails later may say why
    PauseAudioDevice(device, 0);
    return true;
  }

  // Says once that nothing will be heard, and never tries again.
  bool NoDevice() {
    deviceFailed = true;
    std::fprintf(stderr, "%s: no sound device, so the menu plays no sounds (%s)\n",
                 program_invocation_short_name, GetError());
    return false;
  }

  // A sound being played: the file's samples as read, converted to the
  // device's format a piece at a time on the audio thread, so that a long
  // sound costs the caller only the reading of its file.
  struct Sound {
    Uint8* data = nullptr;
    Uint32 length = 0;
    Uint32 offset = 0;
    Uint32 frameBytes = 1;
    SDL_AudioStream* stream = nullptr;
    bool flushed = false;
  };
  Sound* playing = nullptr;  // guarded by the device lock once the device runs

  // The wave file ready to play; null when it cannot be read.
  Sound* Load(const std::string& path) {
    SDL_AudioSpec source{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    SDL_RWops* file = RWFromFile(path.c_str(), "rb");
    if (!file) return nullptr;
    if (!LoadWAV_RW(file, 1, &source, &data, &length)) return nullptr;
    SDL_AudioStream* stream = NewAudioStream(source.format, source.channels, source.freq,
                                             spec.format, spec.channels, spec.freq);
    if (!stream) {
      FreeWAV(data);
      return nullptr;
    }
    auto* sound = new Sound;
    sound->data = data;
    sound->length = length;
    sound->frameBytes = std::max<Uint32>(1, SDL_AUDIO_BITSIZE(source.format) / 8 * source.channels);
    sound->stream = stream;
    return sound;
  }

  void Free(Sound* sound) {
    if (!sound) return;
    FreeAudioStream(sound->stream);
    FreeWAV(sound->data);
    delete sound;
  }

  // Makes `sound` the one playing and frees the one it replaces.
  void Replace(Sound* sound) {
    LockAudioDevice(device);
    Sound* old = playing;
    playing = sound;
    UnlockAudioDevice(device);
    Free(old);
  }

  // The device's callback (audio thread): converts just enough of the
  // sound for this buffer; silence after its end.
  static void Fill(void* userdata, Uint8* out, int length) {
    auto* self = static_cast<Sdl*>(userdata);
    std::memset(out, self->spec.silence, static_cast<size_t>(length));
    Sound* sound = self->playing;
    if (!sound) return;
    // Whole source frames, about a buffer's worth per step.
    const Uint32 step =
        std::max<Uint32>(sound->frameBytes, 4096 / sound->frameBytes * sound->frameBytes);
    int filled = 0;
    while (filled < length) {
      int got = self->AudioStreamGet(sound->stream, out + filled, length - filled);
      if (got < 0) return;
      filled += got;
      if (filled >= length) return;
      Uint32 left = (sound->length - sound->offset) / sound->frameBytes * sound->frameBytes;
      if (left > 0) {
        Uint32 piece = std::min(left, step);
        if (self->AudioStreamPut(sound->stream, sound->data + sound->offset,
                                 static_cast<int>(piece)) != 0)
          sound->offset = sound->length;
        else
          sound->offset += piece;
      } else if (!sound->flushed) {
        sound->flushed = true;
        self->AudioStreamFlush(sound->stream);
      } else if (got == 0) {
        return;  // played to the end
      }
    }
  }
};

SoundPlayer::SoundPlayer() : sdl_(std::make_unique<Sdl>()) {}

SoundPlayer::~SoundPlayer() {
  Shutdown();
}

void SoundPlayer::Play(const std::optional<std::string>& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_) return;
  request_ = path;
  if (!thread_.joinable()) thread_ = std::thread([this] { Serve(); });
  wake_.notify_one();
}

void SoundPlayer::Serve() {
  for (;;) {
    std::optional<std::string> path;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || request_.has_value(); });
      if (stopping_) return;
      path = std::move(*request_);
      request_.reset();
      serving_ = true;
    }
    if (!path) {
      if (sdl_->device) sdl_->Replace(nullptr);
    } else if (sdl_->OpenDevice()) {
      // A new sound replaces the one still playing, also when it cannot be read.
      sdl_->Replace(sdl_->Load(*path));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    serving_ = false;
    served_.notify_all();
  }
}

void SoundPlayer::WaitUntilStarted() {
  std::unique_lock<std::mutex> lock(mutex_);
  served_.wait(lock, [this] { return stopping_ || (!serving_ && !request_); });
}

void SoundPlayer::Shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  if (sdl_->device) {
    sdl_->CloseAudioDevice(sdl_->device);  // the callback has stopped
    sdl_->device = 0;
    sdl_->Free(sdl_->playing);
    sdl_->playing = nullptr;
    sdl_->QuitSubSystem(SDL_INIT_AUDIO);
  }
  // The library stays loaded: SDL may have left threads or handlers behind.
}

}  // namespace platform::desktop
