/*
 * Turns a connection state into one line of German text; a failed connection shows its own failure
 * message instead of a fixed one.
 */
#include "obs/OBSStatus.h"

namespace velisto {

QString statusText(const OBSClient::State& state)
{
    switch (state.kind) {
    case OBSClient::State::off:
        return "Nicht verbunden";
    case OBSClient::State::connecting:
        return "Verbinde …";
    case OBSClient::State::connected:
        return "Mit OBS verbunden";
    case OBSClient::State::failed:
        break;
    }
    return state.failure;
}

} // namespace velisto
