/*
 * Finds a runner by horse name and reads a runner list from bytes, a byte source or a path. The
 * list is read into a staged copy, with three header fields first and then every record's columns
 * in order. That copy is returned only when every field has been read.
 */
#include "RunnerList.h"

#include "FieldReader.h"
#include "FileIO.h"

#include <array>

namespace harmona {

int RunnerList::findHorseName(const std::string& name) const
{
    for (int n = 1; n <= RecordCount; ++n) {
        if (record(n).column(RunnerRecord::horseName) == name)
            return n;
    }
    return 0;
}

namespace {

Expected<RunnerList> readRunnerList(FieldReader& reader)
{
    RunnerList staged;
    // The three headers plus every record's columns must number exactly FieldCount, or next would
    // run past or fall short of into.
    std::array<std::string*, RunnerList::FieldCount> into{};
    size_t next = 0;
    for (std::string* header : {&staged.ownerName, &staged.header2, &staged.header3})
        into[next++] = header;
    for (auto& record : staged.records) {
        for (std::string& column : record.columns)
            into[next++] = &column;
    }
    // On failure the staged list is dropped, so the caller gets nothing partly filled.
    if (const auto read = reader.readFields(into); !read)
        return failure(read.error());
    return staged;
}

}  // namespace

Expected<RunnerList> decodeRunnerList(std::string_view bytes)
{
    FieldReader reader(bytes);
    return readRunnerList(reader);
}

Expected<RunnerList> decodeRunnerList(ByteSource& source)
{
    FieldReader reader(source);
    return readRunnerList(reader);
}

Expected<RunnerList> loadRunnerList(const std::string& path)
{
    FileSource source(path);
    // A path that cannot be opened fails before any byte is read.
    if (!source.isOpen())
        return failure(std::string("not a regular file that can be read"));
    return decodeRunnerList(source);
}

}  // namespace harmona
