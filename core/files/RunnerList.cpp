#include "core/files/RunnerList.h"

#include "core/files/FieldReader.h"
#include "core/files/FileIO.h"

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

// Where each field of the file goes: the three headers, then 13 for each runner in turn.
std::array<std::string*, RunnerList::FieldCount> runnerListFieldPlaces(RunnerList& list)
{
    std::array<std::string*, RunnerList::FieldCount> places{};
    size_t next = 0;
    for (std::string* header : {&list.ownerName, &list.header2, &list.header3})
        places[next++] = header;
    for (auto& record : list.records) {
        for (std::string& column : record.columns)
            places[next++] = &column;
    }
    return places;
}

// A line of the three header fields, then a line of 13 columns for each runner.
constexpr auto runnerListRecordSizes = [] {
    std::array<size_t, 1 + RunnerList::RecordCount> sizes{};
    sizes.fill(RunnerRecord::ColumnCount);
    sizes[0] = 3;
    return sizes;
}();

}  // namespace

Expected<RunnerList, ReadError> decodeRunnerList(std::string_view bytes, TextEncoding encoding)
{
    return readWhole<RunnerList>(bytes, runnerListFieldPlaces, runnerListRecordSizes, encoding);
}

Expected<RunnerList, ReadError> decodeRunnerList(ByteSource& source, TextEncoding encoding)
{
    return readWhole<RunnerList>(source, runnerListFieldPlaces, runnerListRecordSizes, encoding);
}

Expected<RunnerList, ReadError> loadRunnerList(const std::string& path, TextEncoding encoding)
{
    return loadWhole<RunnerList>(path, runnerListFieldPlaces, runnerListRecordSizes, encoding);
}

}  // namespace harmona
