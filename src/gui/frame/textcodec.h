#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace kestrune {

// Text from files is bytes: UTF-8 where it is valid, Latin-1 for older data files.
QString decodeText(std::string_view bytes);
// The bytes the core works with: UTF-8.
std::string encodeText(const QString &text);
// A path for the core from a QString path.
std::string encodePath(const QString &path);

} // namespace kestrune
