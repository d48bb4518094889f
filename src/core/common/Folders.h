#pragma once
// Folder paths of this program: a folder path ends in "/"; a "\" read from older data is
// taken as "/".

#include <QString>

namespace mdr {

// The path with every "\" turned into "/".
QString normalizeSeparators(const QString& path);
// The path with a trailing "/" added when missing (empty stays empty).
QString withTrailingSeparator(const QString& path);
// Resolves a folder relative to the program folder; absolute paths are kept.
QString resolveFolder(const QString& programDir, const QString& folder);

// Creates, outer first, every missing folder named by the prefixes of the path that end at a
// separator. True when at least one folder was created.
bool forceFolders(const QString& path);

}  // namespace mdr
