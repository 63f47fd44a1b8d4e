#pragma once
// Where the program and its shared data files live.
#include <string>
#include <vector>

namespace kiv
{

// The directory of the running executable, ending in "/". Empty when it cannot be read.
std::string ProgramDirectory();

// The program directory as the start routine recorded it, for the lookups that search it; empty
// (nothing searched there) in code that runs without the start routine.
const std::string &RecordedProgramDirectory();
void RecordProgramDirectory(std::string directory);

// The candidates for a shared data file (TOVDICT.BIN, TOVTHSRS.BIN), in the order they are
// tried: $KIVDATA (or $TOVDATA only when KIVDATA is not defined at all) when not empty, the
// program directory, the current directory, "../", then the installed data beside the program
// (its "../share/kivet/").
std::vector<std::string> DataFileCandidates(const std::string &fileName, const std::string &programDir);

// The folder of the user's own data file (TOVUSER.BIN) that goes with a main data file found in
// mainDir: mainDir itself when the user may write it (empty means the current directory), else
// $KIVDATA (or $TOVDATA, as above) when that may be written, else the user's data folder
// $XDG_DATA_HOME/kivet/ (~/.local/share/kivet/), which need not exist yet. Ends in "/" unless empty.
std::string UserDataFolder(const std::string &mainDir);

// Appends "/" unless the directory already ends with one.
std::string JoinPath(const std::string &dir, const std::string &fileName);

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else
// ~/.config (the home folder from $HOME, else from the user database).
std::string UserConfigDirectory();

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string UserDataDirectory();

// The user's state folder: $XDG_STATE_HOME when it is an absolute path, else ~/.local/state.
std::string UserStateDirectory();

// The path with its leading "/" run cut to one: "//home/me/a.txt", the form an absolute file takes
// in a pipe message, is "/home/me/a.txt" to the system and is shown so.
std::string UndoubledPath(const std::string &path);

// The path as it stands when absolute (undoubled), else joined to the current directory.
std::string AbsolutePath(const std::string &path);

// The file that a write through this path really changes: symbolic links followed (at most 40),
// relative targets taken from the link's directory. The path itself when it is no link.
std::string LinkTarget(const std::string &path);

} // namespace kiv
