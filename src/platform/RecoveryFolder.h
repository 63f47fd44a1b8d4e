#pragma once
// Where the records of unsaved text and the backups of in-place saves are kept:
// $XDG_STATE_HOME/kivet/recovery/ (~/.local/state/kivet/recovery/), a folder only the user may
// enter, and the records the user turned down in its discarded/ folder for a week.
#include <ctime>
#include <string>

namespace kiv
{

// Records turned down or found damaged are kept this long in discarded/.
inline constexpr time_t kDiscardedKeepSeconds = 7 * 24 * 60 * 60;

// The folder, ending in "/"; it need not exist.
std::string RecoveryDirectory();
// The folder for records put aside, ending in "/".
std::string DiscardedDirectory();

// Creates the folder (and the folders above it that are missing) with mode 0700 and checks that it
// is the user's own and closed to others. Answers an empty text, or what is wrong, naming the folder.
std::string PrepareRecoveryDirectory();

// Moves a record into discarded/ (created when missing), dated now so that it is kept a week from
// today. Answers the new path, or an empty text with the reason in `error`.
std::string MoveToDiscarded(const std::string &path, std::string &error);

// Removes what has lain in discarded/ for longer than a week.
void PruneDiscarded(time_t now);

} // namespace kiv
