#pragma once

#include <QByteArray>

#include <functional>

namespace velisto {

/// Hands `use` damaged copies of `original`: with flipped bytes, cut, spliced, with extreme numbers and, in JSON, with
/// values of another type. They are the same in every run. There are `count` of them, times the environment variable
/// VELISTO_MUTATIONS for a long run.
///
/// It ends with the first copy that fails the test, and prints it; also one that crashes or hangs the process.
void forEachMutation(const QByteArray& original, int count, const std::function<void(const QByteArray&)>& use);

} // namespace velisto
