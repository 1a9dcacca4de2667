#include "platform/desktop/sound_player.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdint>
#include <vector>

namespace platform::desktop {

// The few SDL functions we call, looked up in the shared library.
struct SoundPlayer::Sdl {
  void* library = nullptr;
  bool tried = false;
  bool deviceFailed = false;
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec spec{};

  decltype(&SDL_SetHint) SetHint = nullptr;
  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
  decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
  decltype(&SDL_QueueAudio) QueueAudio = nullptr;
  decltype(&SDL_ClearQueuedAudio) ClearQueuedAudio = nullptr;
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
        Bind(SetHint, "SDL_SetHint") && Bind(InitSubSystem, "SDL_InitSubSystem") &&
        Bind(QuitSubSystem, "SDL_QuitSubSystem") && Bind(OpenAudioDevice, "SDL_OpenAudioDevice") &&
        Bind(CloseAudioDevice, "SDL_CloseAudioDevice") &&
        Bind(PauseAudioDevice, "SDL_PauseAudioDevice") && Bind(QueueAudio, "SDL_QueueAudio") &&
        Bind(ClearQueuedAudio, "SDL_ClearQueuedAudio") && Bind(RWFromFile, "SDL_RWFromFile") &&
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
    if (InitSubSystem(SDL_INIT_AUDIO) != 0) {
      deviceFailed = true;
      return false;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    // No changes allowed: SDL converts to what the device takes, and every
    // sound is converted to this one format.
    device = OpenAudioDevice(nullptr, 0, &want, &spec, 0);
    if (!device) {
      QuitSubSystem(SDL_INIT_AUDIO);
      deviceFailed = true;
      return false;
    }
    PauseAudioDevice(device, 0);
    return true;
  }

  // The wave file converted to the device's format; empty when it cannot be read.
  std::vector<uint8_t> Decode(const std::string& path) {
    std::vector<uint8_t> out;
    SDL_AudioSpec source{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    SDL_RWops* file = RWFromFile(path.c_str(), "rb");
    if (!file) return out;
    if (!LoadWAV_RW(file, 1, &source, &data, &length)) return out;
    SDL_AudioStream* stream = NewAudioStream(source.format, source.channels, source.freq,
                                             spec.format, spec.channels, spec.freq);
    if (stream) {
      if (AudioStreamPut(stream, data, static_cast<int>(length)) == 0 &&
          AudioStreamFlush(stream) == 0) {
        int available = AudioStreamAvailable(stream);
        if (available > 0) {
          out.resize(static_cast<size_t>(available));
          int got = AudioStreamGet(stream, out.data(), available);
          out.resize(got > 0 ? static_cast<size_t>(got) : 0);
        }
      }
      FreeAudioStream(stream);
    }
    FreeWAV(data);
    return out;
  }
};

SoundPlayer::SoundPlayer() : sdl_(std::make_unique<Sdl>()) {}

SoundPlayer::~SoundPlayer() {
  Shutdown();
}

void SoundPlayer::Play(const std::optional<std::string>& path) {
  if (!path) {
    if (sdl_->device) sdl_->ClearQueuedAudio(sdl_->device);
    return;
  }
  if (!sdl_->OpenDevice()) return;
  std::vector<uint8_t> samples = sdl_->Decode(*path);
  // A new sound replaces the one still playing, also when it cannot be read.
  sdl_->ClearQueuedAudio(sdl_->device);
  if (!samples.empty())
    sdl_->QueueAudio(sdl_->device, samples.data(), static_cast<Uint32>(samples.size()));
}

void SoundPlayer::Shutdown() {
  if (sdl_->device) {
    sdl_->CloseAudioDevice(sdl_->device);
    sdl_->device = 0;
    sdl_->QuitSubSystem(SDL_INIT_AUDIO);
  }
  // The library stays loaded: SDL may have left threads or handlers behind.
}

}  // namespace platform::desktop
