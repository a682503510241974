#pragma once
// The contents of small horse table and runner list files, for tests that read them.
#include <functional>
#include <string>

namespace harmona::testing_support {

inline std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// One line of a horse table file whose 14 fields are all empty.
inline const std::string emptyHorseLine = repeat("\"\",", 13) + "\"\"\r\n";

inline std::string emptyHorseLines(int n)
{
    return repeat(emptyHorseLine, n);
}

// A runner list as UTF-8 text, laid out one runner a line as such files usually come: three header
// fields, then `records` lines of `columnsPerLine` quoted cells made by `cell(runner, column)`.
inline std::string runnerListText(const std::string& owner, const std::string& header2, const std::string& header3,
                                  const std::function<std::string(int runner, int column)>& cell, int records = 30,
                                  int columnsPerLine = 13)
{
    std::string s = "\"" + owner + "\",\"" + header2 + "\",\"" + header3 + "\"\r\n";
    for (int r = 1; r <= records; ++r) {
        for (int c = 1; c <= columnsPerLine; ++c)
            s += (c > 1 ? ",\"" : "\"") + cell(r, c) + "\"";
        s += "\r\n";
    }
    return s;
}

}  // namespace harmona::testing_support
