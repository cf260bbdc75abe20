#pragma once

#include "base/Paths.h"
#include "base/Result.h"

namespace velisto {

/// The error with the name of the file in front, for work that reads more than one.
inline Error errorInFile(const QString& path, const Error& error)
{
    return {"„" + fileNameOf(path) + "“: " + error.description};
}

/// An own folder of the project that was removed or renamed while the project was open.
inline Error folderIsGone(const QString& folder)
{
    return {"Den Ordner „" + fileNameOf(folder) + "“ gibt es nicht mehr."};
}

} // namespace velisto
