#pragma once
// At the start: the work a copy of the program left unsaved when it was killed, crashed or lost its
// session, offered back before anything else.
#include "core/race/Desk.h"
#include "platform/Platform.h"

#include <functional>

namespace harmona {

class RecoverySession;

// Offers the most recent work left behind: Yes hands it to `bringBack` (the main window brings it back,
// marked as not saved); No sets its file aside (renamed, not deleted) and says where. A file that cannot
// be trusted is reported and set aside. At most one is brought back; others wait for another start.
void offerLeftBehindWork(Platform& platform, RecoverySession& session,
                         const std::function<void(const WorkingState&)>& bringBack);

}  // namespace harmona
