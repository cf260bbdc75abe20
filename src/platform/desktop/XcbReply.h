#pragma once

#include <cstdlib>
#include <memory>

namespace velisto {

/// Takes over a reply, an event or a list that xcb has allocated. It may be null.
template <typename T>
auto ownedReply(T* reply)
{
    return std::unique_ptr<T, void (*)(void*)>(reply, std::free);
}

} // namespace velisto
