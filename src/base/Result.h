#pragma once

#include <QString>
#include <tl/expected.hpp>

namespace velisto {

/// Why something failed, in German words that can be shown as they are.
/// The errors of one topic are a namespace of functions that return an `Error`, such as `Segment::LoadError::empty()`.
struct Error {
    QString description;

    /// The outcome of work that was asked to stop.
    static Error cancelled() { return {"Abgebrochen."}; }

    bool operator==(const Error&) const = default;
};

template <typename T>
using Result = tl::expected<T, Error>;

inline tl::unexpected<Error> fail(Error error)
{
    return tl::unexpected(std::move(error));
}

inline tl::unexpected<Error> fail(QString description)
{
    return fail(Error{std::move(description)});
}

} // namespace velisto
