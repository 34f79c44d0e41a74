#pragma once
// Sounds.
#include <string>

// Plays a WAV file: wait true returns when it has ended, false returns at once. A missing or
// unreadable file plays nothing (no system sound instead), and a sound of ours that is still
// playing is left alone, the new one then not played. True when the system started (or, with
// wait, played) it.
bool PlayWave(const std::wstring& fileName, bool wait);
