#pragma once
// Where the records of unsaved text and the backups of in-place saves are kept:
// $XDG_STATE_HOME/kivet/recovery/ (~/.local/state/kivet/recovery/), a folder only the user may
// enter, and the records the user turned down in its discarded/ folder for a week.
#include <ctime>
#include <string>
#include <string_view>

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

// Records and backups are made under a hidden name and locked before they take their real one,
// so that nobody finds them unlocked: gives the file its name (never replacing another) and
// removes the hidden one. Answers 0 or the errno.
int GiveName(const std::string &hidden, const std::string &name);

// Writes all the bytes at the descriptor's offset. Answers 0 or the errno.
int WriteAll(int fd, std::string_view bytes);

} // namespace kiv
