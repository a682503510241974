#pragma once
// 一日分をまとめる: the race cards and results tables of the table folder written on one day, each with a
// tick, in race order (which the user may change); from the ticked ones one page, the clipboard, one post
// to a blog, and the results added to the posts their races went into. A table file that cannot be read as
// the program writes it is listed greyed with the reason.
#include "core/files/FileIO.h"
#include "core/history/RaceDay.h"
#include "platform/Platform.h"

#include <QDialog>

#include <functional>

class QDateEdit;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace harmona {

class History;
class NotifyingLabel;

class DayWindow : public QDialog {
    Q_OBJECT
public:
    // `history` opens the history when first needed (nullptr: it cannot be used, the user told why).
    DayWindow(Platform& platform, FileOps& fileOps, QString tableFolder, std::function<History*()> history,
              QWidget* owner);

    // The day shown; the files are read again.
    void showDay(CalendarDay day);
    CalendarDay day() const { return m_day; }

private:
    void createControls();
    void fillList();
    void moveChosen(int by);
    // The ticked files, in the list's order.
    std::vector<const DayFile*> ticked() const;
    std::vector<HeadedTable> tickedTables() const;
    std::string headingOf(const DayFile& file) const;
    QString titleNow() const;
    void savePage();
    void copyTables();
    void savePictures();
    void postDay();
    void addResults();

    QLabel* dayCaption;
    QPushButton* previousDayButton;
    QDateEdit* dayEdit;
    QPushButton* nextDayButton;
    QTreeWidget* tableList;
    QPushButton* upButton;
    QPushButton* downButton;
    NotifyingLabel* stateLabel;
    QPushButton* pageButton;
    QPushButton* copyButton;
    QPushButton* picturesButton;
    QPushButton* postButton;
    QPushButton* resultsButton;
    QPushButton* closeButton;

    Platform& m_platform;
    FileOps& m_fileOps;
    QString m_folder;
    std::function<History*()> m_history;
    CalendarDay m_day;
    std::vector<DayFile> m_files;  // in the list's order
    int m_changesUnderWay = 0;
};

}  // namespace harmona
