#pragma once
// The names of files made from what the user typed (a race name): one rule for every file the program
// names so, the table files, the pages, the pictures and the names the save dialogs propose.
#include "core/Expected.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace harmona {

// The longest file name the usual file systems take, in bytes (of UTF-8, as the names are stored).
inline constexpr std::size_t MaxFileNameBytes = 255;

// What keeps a name from naming a file in a folder as it stands.
enum class FileNameProblem {
    empty,       // no name at all
    folder,      // "." or "..": the folder itself, or the one above it
    separator,   // a "/": a path into another folder, not a name
    control,     // a control character (a line end, a NUL)
    tooLong,     // longer than MaxFileNameBytes
    reserved,    // on Windows, one of \ : * ? " < > | (a path, a stream of another file, or a pattern)
    device,      // on Windows, the name of a device (CON, PRN, AUX, NUL, COM1-9, LPT1-9), with any extension
    endsBlank,   // on Windows, a "." or a blank at the end, which Windows drops from a file's name
};

// Whose names: those of every system the program runs on, and on Windows also what Windows keeps out.
enum class FileNameRules { posix, windows };
// The system's own; FileSystem.cpp or FileSystemWindows.cpp says which.
extern const FileNameRules SystemFileNameRules;

// What to do with a name that cannot stand: refuse it (a table file is named by the race exactly), or make
// one that can (a page, a picture, a name proposed).
enum class UnfitName { refuse, replace };

// The file name that `name` followed by the program's own `suffix` ("結果", ".html") gives: the two as they
// stand when they can name a file in a folder. Otherwise, with `refuse`, the first thing that keeps them
// from it; with `replace`, a name that can and that a file manager shows: every "/" and control character
// made "_", a "_" put before an empty name or one that begins with a dot (such a file is hidden, and "."
// and ".." are folders), and the name cut short, at a whole character, until the suffix fits. On Windows
// also every character Windows keeps out made "_", a "_" put before a device's name and a "_" after a
// name that would end in a dot or a blank.
Expected<std::string, FileNameProblem> fileNameFrom(std::string_view name, std::string_view suffix, UnfitName unfit,
                                                    FileNameRules rules = SystemFileNameRules);

}  // namespace harmona
