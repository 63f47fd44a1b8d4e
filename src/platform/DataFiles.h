#pragma once
// Where the program and its shared data files live.
#include <string>
#include <vector>

namespace kiv
{

// The directory of the running executable, ending in "/". Empty when it cannot be read.
std::string ProgramDirectory();

// The candidates for a shared data file (TOVDICT.BIN, TOVUSER.BIN's directory, TOVTHSRS.BIN),
// in the order they are tried: $KIVDATA (or $TOVDATA only when KIVDATA is not defined at all)
// when not empty, the program directory, the current directory, then "../".
std::vector<std::string> DataFileCandidates(const std::string &fileName, const std::string &programDir);

// Appends "/" unless the directory already ends with one.
std::string JoinPath(const std::string &dir, const std::string &fileName);

} // namespace kiv
