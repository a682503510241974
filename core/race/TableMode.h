#pragma once
// Which table the main window is building.
namespace harmona {

enum class TableMode {
    idle,        // none: the start
    raceCard,    // 出走表作成
    results,     // 結果表作成
    listMaking,  // リスト作成: runners taken over from a runner list
};

}  // namespace harmona
