#pragma once
// File names between the system's bytes and the windows' text, every byte kept (see FileName.h).
#include <QString>
#include <string>

namespace kiv
{

QString FileNameToQString(const std::string &bytes);
std::string FileNameFromQString(const QString &name);

} // namespace kiv
