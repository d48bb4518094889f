#pragma once
// Facts of the installed program: its version and where its offline manual lies.

#include <QString>

namespace mdr {

// "5.0": the version the program was built as.
QString programVersion();

// The folder of the installed Japanese manual (share/doc/mdre5/manual next to the program's
// bin folder); in a build tree, the manual of the sources.
QString manualFolder();

// A page of the manual as an address to open, e.g. manualPage("start.html", "chart").
QString manualPage(const QString& page, const QString& section = QString());

}  // namespace mdr
