#pragma once

#include <QString>
#include <optional>

namespace velomi {

// Makes `path` and any missing folder above it with mode 0700, whatever the umask. An existing
// `path` owned by this user loses any access by group and others; existing folders above it are left as they
// are. Returns the reason when it could not.
[[nodiscard]] std::optional<QString> makePrivateFolder(const QString& path);

// Why `path` is not a folder that only this user can reach (a real folder, not a link, owned by
// this user, with no access for group or others), or nothing when it is.
[[nodiscard]] std::optional<QString> privateFolderFault(const QString& path);

} // namespace velomi
