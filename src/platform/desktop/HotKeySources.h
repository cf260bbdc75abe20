#pragma once

#include "platform/desktop/HotKeys.h"

// The two ways to hot keys. Each runs the actions for as long as the returned object lives.
namespace velisto {

using MissingReport = std::function<void(HotKeysMissing)>;

/// Null without an X server. `unavailable` as for `HotKeys`.
std::unique_ptr<QObject> grabOnX11(const QList<HotKey>& keys, const MissingReport& unavailable);
std::unique_ptr<QObject> bindThroughPortal(const QList<HotKey>& keys, const MissingReport& unavailable);

/// A key's symbol in the keyboard layout, as X11 numbers it and as the portal spells it.
struct KeySymbol {
    uint32_t number;
    QString name;

    static KeySymbol of(Qt::Key key);
};

} // namespace velisto
