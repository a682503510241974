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

std::optional<FileNameProblem> problemOf(std::string_view whole)
{
    if (whole.empty())
        return FileNameProblem::empty;
    if (whole == "." || whole == "..")
        return FileNameProblem::folder;
    if (whole.find('/') != std::string_view::npos)
        return FileNameProblem::separator;
    if (std::any_of(whole.begin(), whole.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); }))
        return FileNameProblem::control;
    if (whole.size() > MaxFileNameBytes)
        return FileNameProblem::tooLong;
    return std::nullopt;
}

}  // namespace

Expected<std::string, FileNameProblem> fileNameFrom(std::string_view name, std::string_view suffix, UnfitName unfit)
{
    std::string whole = std::string(name) + std::string(suffix);
    const auto problem = problemOf(whole);
    if (unfit == UnfitName::refuse) {
        if (problem)
            return failure(*problem);
        return whole;
    }
    if (!problem && whole.front() != '.')
        return whole;

    std::string fit;
    for (const char ch : name)
        fit += ch == '/' || isControl(static_cast<unsigned char>(ch)) ? '_' : ch;
    if (fit.empty() || fit.front() == '.')
        fit.insert(0, "_");
    // Cut at a whole character: a character is cut off with all its bytes.
    const size_t room = MaxFileNameBytes > suffix.size() ? MaxFileNameBytes - suffix.size() : 0;
    if (fit.size() > room) {
        size_t end = 0;
        for (size_t i = 0; i < fit.size();) {
            utf8::decode(fit, i);
            if (i > room)
                break;
            end = i;
        }
        fit.resize(end);
    }
    return fit + std::string(suffix);
}

}  // namespace harmona
