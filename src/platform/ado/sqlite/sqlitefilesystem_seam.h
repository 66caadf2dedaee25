#pragma once

#include <QString>

#include <functional>

namespace ado::sqlite::filesystem {

// Tests replace the reading of the type (statfs's f_type for a folder); an empty function puts
// the real one back.
using TypeReader = std::function<long long(const QString &folder)>;
void setTypeReader(TypeReader reader);

} // namespace ado::sqlite::filesystem
