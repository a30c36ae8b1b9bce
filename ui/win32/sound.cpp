#include "ui/win32/sound.h"

#include <windows.h>

#include <mmsystem.h>

#include "ui/silent_wav.h"
#include "win32/system_library.h"

static_assert((SND_MEMORY | SND_ASYNC) == 5 && MB_ICONINFORMATION == 0x40);

namespace {

using PlaySoundFunction = decltype(&PlaySoundW);

// winmm is not among the libraries Windows always takes from its own folder, so the program does
// not import it but loads it from there, once; it stays loaded while the sound plays on.
HMODULE sound_library() {
    static HMODULE library = nullptr;
    if (library == nullptr) {
        library = load_system_library(L"winmm.dll");
    }
    return library;
}

} // namespace

void play_tone(std::uint16_t frequency_hz, std::uint32_t duration_ms) {
    Beep(static_cast<DWORD>(frequency_hz), duration_ms);
}

void info_beep() {
    MessageBeep(MB_ICONINFORMATION);
}

void play_silent_sound() {
    const auto play = library_function<PlaySoundFunction>(sound_library(), "PlaySoundW");
    if (play != nullptr) {
        play(reinterpret_cast<LPCWSTR>(SILENT_WAV), nullptr, SND_MEMORY | SND_ASYNC);
    }
}
