/*
 * Checks a name made from user text against the file-name rules of one system and, when asked,
 * mends it. problemOf() tries each problem in a fixed order and reports the first that holds.
 * fileNameFrom() either returns that problem as a failure or rebuilds the name from `name` alone
 * and then appends `suffix` unchanged.
 */
#include "core/files/FileName.h"

#include "core/text/Utf8.h"

#include <algorithm>
#include <optional>

namespace harmona {
namespace {

bool isControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

bool isReserved(char c, FileNameRules rules)
{
    return rules == FileNameRules::windows && std::string_view("\\:*?\"<>|").find(c) != std::string_view::npos;
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices on Windows in any case and before any extension
// ("nul.html" is the device too).
bool isDeviceName(std::string_view name, FileNameRules rules)
{
    if (rules != FileNameRules::windows)
        return false;
    const std::string_view stem = name.substr(0, name.find('.'));
    std::string upper;
    // Trailing blanks are cut from the stem before the comparison, so "Com3 .txt" gives "COM3" and
    // counts as a device.
    for (const char c : stem.substr(0, stem.find_last_not_of(' ') + 1))
        upper += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL")
        return true;
    // Only the digits 1 to 9 count as a device here, so "COM0" and "COM10" are ordinary names.
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' && upper[3] <= '9';
}

bool endsBlank(std::string_view name, FileNameRules rules)
{
    return rules == FileNameRules::windows && !name.empty() && (name.back() == '.' || name.back() == ' ');
}

// Only the first problem that holds is reported, so "a/b\n" reports separator, not control. The
// length is checked last.
std::optional<FileNameProblem> problemOf(std::string_view whole, FileNameRules rules)
{
    if (whole.empty())
        return FileNameProblem::empty;
    if (whole == "." || whole == "..")
        return FileNameProblem::folder;
    if (whole.find('/') != std::string_view::npos)
        return FileNameProblem::separator;
    if (std::any_of(whole.begin(), whole.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); }))
        return FileNameProblem::control;
    if (std::any_of(whole.begin(), whole.end(), [rules](char c) { return isReserved(c, rules); }))
        return FileNameProblem::reserved;
    if (isDeviceName(whole, rules))
        return FileNameProblem::device;
    if (endsBlank(whole, rules))
        return FileNameProblem::endsBlank;
    if (whole.size() > MaxFileNameBytes)
        return FileNameProblem::tooLong;
    return std::nullopt;
}

}  // namespace

Expected<std::string, FileNameProblem> fileNameFrom(std::string_view name, std::string_view suffix, UnfitName unfit,
                                                    FileNameRules rules)
{
    std::string whole = std::string(name) + std::string(suffix);
    const auto problem = problemOf(whole, rules);
    if (unfit == UnfitName::refuse) {
        if (problem)
            return failure(*problem);
        return whole;
    }
    // Replace mode also mends a leading dot, although refuse mode accepts a name such as
    // ".config".
    if (!problem && whole.front() != '.')
        return whole;

    std::string fit;
    for (const char ch : name)
        fit += ch == '/' || isControl(static_cast<unsigned char>(ch)) || isReserved(ch, rules) ? '_' : ch;
    // The suffix is included because the device test looks only at the stem before the first dot.
    if (fit.empty() || fit.front() == '.' || isDeviceName(fit + std::string(suffix), rules))
        fit.insert(0, "_");
    // Cut at a whole character: a character is cut off with all its bytes.
    const size_t room = MaxFileNameBytes > suffix.size() ? MaxFileNameBytes - suffix.size() : 0;
    if (fit.size() > room) {
        size_t end = 0;
        for (size_t i = 0; i < fit.size();) {
            // Moves i past one whole character, and end keeps the last boundary that still fits.
            utf8::decode(fit, i);
            if (i > room)
                break;
            end = i;
        }
        fit.resize(end);
    }
    // Overwriting the last character keeps the name within room.
    if (suffix.empty() && endsBlank(fit, rules))
        fit.back() = '_';  // (a suffix of the program's never ends so)
    return fit + std::string(suffix);
}

}  // namespace harmona
