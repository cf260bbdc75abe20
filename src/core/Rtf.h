#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace velisto {

/// The body of an RTF document, one line per paragraph: without formatting, pictures, page headers, footnotes, list
/// marks and hidden or deleted text. Nothing when it is no RTF or is cut off.
std::optional<QString> textOfRtf(QByteArrayView document);

} // namespace velisto
