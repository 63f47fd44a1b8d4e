#include "platform/QtFileName.h"

#include "platform/FileName.h"

namespace kiv
{

QString FileNameToQString(const std::string &bytes)
{
    const std::u16string name = DecodeFileName(bytes);
    // Not QString::fromStdU16String: it drops a leading U+FEFF, which is part of the name here.
    return QString(reinterpret_cast<const QChar *>(name.data()), static_cast<qsizetype>(name.size()));
}

std::string FileNameFromQString(const QString &name)
{
    return EncodeFileName(std::u16string_view(reinterpret_cast<const char16_t *>(name.utf16()),
                                              static_cast<size_t>(name.size())));
}

} // namespace kiv
