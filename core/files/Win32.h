#pragma once
// The Windows build's bridge from the program's UTF-8 paths and errno's to the wide API: included only by
// the Windows implementations of core/files (FileIOWindows.cpp, FileSystemWindows.cpp).
#include <ctime>
#include <string>

#include <windows.h>

namespace harmona::win32 {

// A UTF-8 path as the wide API takes it: UTF-16, with "\" for "/", and long absolute paths in the form
// that passes MAX_PATH. Empty when `utf8` is not UTF-8 (which no file can then be found under).
std::wstring widePath(const std::string& utf8);
std::string utf8Of(const std::wstring& wide);

// The errno that says what a Windows error says, for the messages the windows already word.
int errnoFrom(DWORD error);
// errnoFrom(GetLastError()), also set as errno.
int lastError();

std::time_t timeOf(const FILETIME& time);

// The folder part of a path, whichever separator it uses ("." for a bare name).
std::string folderOf(const std::string& path);

}  // namespace harmona::win32
