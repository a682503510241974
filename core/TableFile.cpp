#include "TableFile.h"

#include "Cp932.h"

namespace harmona {
namespace {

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
    return "<TABLE  border=2>\r\n"
           "<TR><TH colspan=10>" + caption + "</TR>\r\n"
           "<TR>\r\n"
           "<TH>馬番<TH>馬名<TH>予想<TH>性齢<TH>馬体重\r\n"
           "<TH>斤量<TH>騎手<TH>単勝<TH>状態<TH>馬主名</TR>\r\n" +
           rowsOf(slots) + "</TABLE>\r\n";
}

std::string assembleResults(const std::string& caption, const std::string& finalThreeF, const RaceSlots& slots)
{
    return "<TABLE  border=2>\r\n"
           "<TR><TH colspan=10>" + caption + "<TABLE border=0 align=right>\r\n"
           "<TR><TD>3F " + finalThreeF + "</TR>\r\n"
           "</TABLE>\r\n"
           "<TR>\r\n"
           "<TH>着順<TH>馬名<TH>性齢<TH>馬体重\r\n"
           "<TH>騎手<TH>斤量<TH>単勝<TH>着差<TH>馬主名<TH>ポイント</TR>\r\n" +
           rowsOf(slots) + "</TABLE>\r\n";
}

bool isBareFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

Expected<void> writeTableFile(const std::string& folder, const std::string& name, const std::string& content,
                              FileOps& ops)
{
    if (name == "." || name == "..")
        return failure("レース名「" + name + "」はファイル名に使えません。\n「.」や「..」だけの名前はフォルダを指します。別の名前で表を作り直して下さい。");
    if (!isBareFileName(name))
        return failure("レース名「" + name + "」はファイル名に使えません。\n「/」を含まない名前で表を作り直して下さい。");
    if (const std::string bad = firstCharacterNotKept(content); !bad.empty())
        return failure("「" + bad +
                       "」は Shift_JIS で書けない文字です。\nこの文字を除いてから書き出して下さい。ファイルは書き込んでいません。");
    const auto bytes = toCp932(content);  // every character is one the file keeps, so this converts
    const std::string path = folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
    const auto written = writeFileAtomically(path, *bytes, ops);
    if (!written)
        return failure("「" + written.error().path + "」を保存できませんでした。\n" + written.error().reason);
    return {};
}

}  // namespace harmona
