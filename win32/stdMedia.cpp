/*
 * Plays through PlaySoundW, which blocks until the sound ends unless SND_ASYNC is set.
 */
#include "stdMedia.h"

#include <windows.h>
#include <mmsystem.h>

bool PlayWave(const std::wstring& fileName, bool wait) {
  DWORD flags = SND_FILENAME | SND_NOSTOP | SND_NODEFAULT;
  if (!wait) flags |= SND_ASYNC;
  return PlaySoundW(fileName.c_str(), nullptr, flags);
}
