#pragma once

#include "base/Paths.h"
#include "base/Result.h"

namespace velisto {

/// The error with the name of the file in front, for work that reads more than one.
inline Error errorInFile(const QString& path, const Error& error)
{
    return {"„" + fileNameOf(path) + "“: " + error.description};
}

} // namespace velisto
