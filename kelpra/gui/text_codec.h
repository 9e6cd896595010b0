// The borders between the program's two kinds of strings and Qt's: text is
// Shift_JIS, names are the file system's bytes.
#pragma once

#include <QFile>
#include <QString>
#include <string>
#include <string_view>

#include "kelpra/common/dstring.h"
#include "platform/codepage.h"

inline QString FromSjis(std::string_view text) { return QString::fromStdString(platform::Cp932ToUtf8(text)); }
inline QString FromName(std::string_view name) {
  return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}
inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ToName(const QString& name) { return QFile::encodeName(name).toStdString(); }
inline CDString ToSjis(const QString& text) { return CDString(platform::Utf8ToCp932(text.toStdString())); }
