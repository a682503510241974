#pragma once
// At the start: the work a copy of the program left unsaved when it was killed, crashed or lost its
// session, offered back before anything else.
#include "platform/Platform.h"

namespace harmona {

class MainWindow;
class RecoverySession;

// Offers the most recent work left behind: Yes brings it back into the window, marked as not saved; No
// sets its file aside (renamed, not deleted) and says where. A file that cannot be trusted is reported
// and set aside. At most one is brought back; others wait for another start.
void offerLeftBehindWork(Platform& platform, RecoverySession& session, MainWindow& window);

}  // namespace harmona
