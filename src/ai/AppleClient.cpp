/*
 * Puts requests to the system's own language model, either singly or through a series that holds
 * on to one model object. Both ways build the same question and check first, at each request,
 * whether the model is ready; if it is not, the reason comes back as the error and the model is
 * not asked.
 */
#include "ai/AppleClient.h"

#include "base/Json.h"
#include "platform/desktop/Wording.h"
#include "platform/inference/SystemModel.h"

namespace velisto {

std::optional<QString> AppleClient::availability()
{
    if (const std::optional<QString> reason = SystemModel::obstacle())
        return localWording("Apple Intelligence ist nicht bereit (") + *reason + ").";
    return std::nullopt;
}

QString AppleClient::instructions(const AIRequest& request)
{
    return request.system + "\n\nAntworte ausschließlich mit JSON nach diesem Schema:\n" + compactJson(request.schema);
}

namespace {

SystemModel::Question questionOf(const AIRequest& request)
{
    // The images of a request are dropped here, in keeping with `supportsImages`.
    return {.instructions = AppleClient::instructions(request),
            .text = request.user,
            .longestAnswer = request.longestAnswer};
}

class SystemSeries : public AISeries {
public:
    Result<QString> complete(const AIRequest& request, const std::stop_token& stop) override
    {
        return AppleClient().check(stop).and_then(
            [&](const QString&) { return m_model.respond(questionOf(request), stop); });
    }

private:
    SystemModel::Series m_model;
};

} // namespace

Result<QString> AppleClient::complete(const AIRequest& request, const std::stop_token& stop) const
{
    return check(stop).and_then([&](const QString&) { return SystemModel::respond(questionOf(request), stop); });
}

std::unique_ptr<AISeries> AppleClient::series() const
{
    // Takes nothing from this client, so unlike the default series it does not depend on the
    // client's lifetime.
    return std::make_unique<SystemSeries>();
}

Result<QString> AppleClient::check(const std::stop_token& /*stop*/) const
{
    if (const std::optional<QString> reason = availability())
        return fail(AIError::unavailable(*reason));
    return localWording("Apple Intelligence ist bereit (nur Text, kleiner Kontext).");
}

} // namespace velisto
