/*
 * Turns a race's slots into the text of a table file and writes that file. The assemble functions
 * join TableFirstLine, a caption row spanning ten columns, the heading row and each slot's stored
 * row text. tableFileTarget tells the caller what a write under a name would replace, reading no
 * more bytes than TableFirstLine has. writeTableFile checks the name, then that every character
 * converts, and only then writes the whole file atomically.
 */
#include "core/race/TableFile.h"

#include "core/files/FileName.h"
#include "core/files/FileSystem.h"
#include "core/publish/Html.h"
#include "core/race/RowFormats.h"
#include "core/text/Cp932.h"

namespace harmona {
namespace {

// Slots are joined from 1 upward with nothing added between them, since each row text carries its
// own line end.
std::string rowsOf(const RaceSlots& slots)
{
    std::string rows;
    for (int n = 1; n <= RaceSlots::Count; ++n)
        rows += slots.row(n);
    return rows;
}

}  // namespace

std::string assembleRaceCard(const std::string& caption, const RaceSlots& slots)
{
    return std::string(TableFirstLine) + "<TR><TH colspan=10>" + escapeHtml(caption) + "</TR>\r\n" +
           buildHeadingRow(TableKind::raceCard) + rowsOf(slots) + "</TABLE>\r\n";
}

// The final-3F time sits in a right-aligned one-cell table nested inside the caption cell, just
// after the caption.
std::string assembleResults(const std::string& caption, const std::string& finalThreeF, const RaceSlots& slots)
{
    return std::string(TableFirstLine) + "<TR><TH colspan=10>" + escapeHtml(caption) +
           "<TABLE border=0 align=right>\r\n"
           "<TR><TD>3F " + escapeHtml(finalThreeF) + "</TR>\r\n"
           "</TABLE>\r\n" +
           buildHeadingRow(TableKind::results) + rowsOf(slots) + "</TABLE>\r\n";
}

namespace {

std::string pathIn(const std::string& folder, const std::string& name)
{
    // Joins with one '/' unless the folder is empty or already ends in one. "out" and "a" give
    // "out/a", "out/" gives the same, and "" gives "a".
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

TableFileTarget tableFileTarget(const std::string& folder, const std::string& name)
{
    // A name the write would refuse names no file it could replace.
    if (!fileNameFrom(name, "", UnfitName::refuse))
        return TableFileTarget::nothing;
    const std::string path = pathIn(folder, name);
    if (lookAtPath(path).kind != PathKind::file)
        return TableFileTarget::nothing;  // a folder, a device or a FIFO is refused by the write itself
    FileSource source(path);
    std::string head(TableFirstLine.size(), '\0');
    size_t got = 0;
    // A read may return fewer bytes than asked, so this loops until the head is full, the source
    // ends or a read fails. A file shorter than TableFirstLine leaves got short and counts as
    // another file.
    while (source.isOpen() && got < head.size()) {
        const auto n = source.read(head.data() + got, head.size() - got);
        if (!n || *n == 0)
            break;
        got += *n;
    }
    return got == head.size() && head == TableFirstLine ? TableFileTarget::programTable : TableFileTarget::otherFile;
}

Expected<WriteReport, TableFileError> writeTableFile(const std::string& folder, const std::string& name,
                                                     const std::string& content, FileOps& ops, WriteOptions options)
{
    using Problem = TableFileError::Problem;
    // Every refusal goes through here. Only characterNotKept fills the character, and only
    // writeFailed fills the file error.
    auto refused = [](Problem problem, std::string character = {}, FileError file = {}) {
        return failure(TableFileError{problem, std::move(character), std::move(file)});
    };
    if (const auto fileName = fileNameFrom(name, "", UnfitName::refuse); !fileName) {
        switch (fileName.error()) {
        case FileNameProblem::empty:
        case FileNameProblem::separator: return refused(Problem::nameNotBare);
        case FileNameProblem::folder: return refused(Problem::nameIsFolder);
        case FileNameProblem::control: return refused(Problem::nameHasControl);
        case FileNameProblem::tooLong: return refused(Problem::nameTooLong);
        case FileNameProblem::reserved: return refused(Problem::nameHasReserved);
        case FileNameProblem::device: return refused(Problem::nameIsDevice);
        case FileNameProblem::endsBlank: return refused(Problem::nameEndsBlank);
        }
    }
    // This is checked before conversion, so the error can name the first character lacking a
    // Shift_JIS form instead of reporting a bare conversion failure.
    if (std::string bad = firstCharacterNotKept(content); !bad.empty())
        return refused(Problem::characterNotKept, std::move(bad));
    const auto bytes = toCp932(content);
    if (!bytes)  // every character is one the file keeps, so only the converter itself can fail here
        return refused(Problem::notConverted);
    // Nothing is written before this point. The path is joined the same way tableFileTarget joined
    // it when it looked.
    const auto written = writeFileAtomically(pathIn(folder, name), *bytes, ops, options);
    if (!written)
        return refused(Problem::writeFailed, {}, written.error());
    return *written;
}

}  // namespace harmona
