#pragma once

#include "base/Files.h"
#include "base/Result.h"

#include <QList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

/// HTTP and HTTPS for the work of a `Job`. Every call blocks, shares nothing with other calls, and ends with
/// `Error::cancelled()` a moment after a stop is requested. Certificates are checked.
namespace velisto::Http {

constexpr qint64 mebibyte = 1 << 20;

/// The secret that a request carries, as the header field "`field`: `prefix``secret`". Such a request follows no
/// redirect to another origin, and the secret is blanked out of an error answer that repeats it.
struct Key {
    QByteArray field;
    QString secret;
    QByteArray prefix{};
};

struct Request {
    QUrl url;
    std::optional<QByteArray> json{}; ///< With it the request is a POST, without it a GET.
    std::optional<Key> key{};
    QList<std::pair<QByteArray, QByteArray>> headers{};
    std::chrono::milliseconds timeout = std::chrono::seconds(60);
    qint64 maxBytes = 16 * mebibyte; ///< A longer answer is an error.
};

struct Response {
    int status = 0;
    QByteArray body;

    bool isSuccess() const { return status >= 200 && status <= 299; }
};

/// The failure of an answer longer than `Request::maxBytes`.
Error tooLarge();

/// `base` with `path` appended to its own path.
QUrl appending(QUrl base, const QString& path);

/// Scheme, host and port agree.
bool isSameOrigin(const QUrl& first, const QUrl& second);

/// A whole answer of any status. It fails only when none arrived; `timeout` bounds the whole exchange.
Result<Response> send(const Request& request, const std::stop_token& stop);

/// Called on the downloading thread. `total` is 0 when the server does not name it.
using Progress = std::function<void(qint64 received, qint64 total)>;

/// Like `send`, but the body of a successful answer goes into `file`, which the caller commits, and `timeout` bounds
/// only a silence. An answer that ends before its announced end is an error.
Result<Response> download(const Request& request, PendingFile& file, const std::stop_token& stop,
                          const Progress& progress = {});

} // namespace velisto::Http
