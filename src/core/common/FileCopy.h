#pragma once
// Copying of data folders and single files. Folder arguments may end in "/" or not; a "\"
// from older data is taken as "/".

#include <QString>

namespace mdr {

// Creates the target folder with all missing parents and copies the source folder itself,
// with everything below it, into it: the files arrive under target/<source folder name>/.
// Files already there are overwritten. True when every folder and file was copied; false when
// the source is not a folder, the target lies inside the source, or anything failed.
bool copyFolder(const QString& source, const QString& target);

// Creates the target folder with all missing parents and copies sourceFolder/fileName to
// targetFolder/fileName, overwriting an existing file. True on success; an existing target
// file is left alone when the source file cannot be read.
bool copyFileInto(const QString& sourceFolder, const QString& targetFolder, const QString& fileName);

}  // namespace mdr
