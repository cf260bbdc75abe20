/*
 * Supplies the default series, which passes each request straight on to its client.
 */
#include "ai/AIClient.h"

namespace velisto {

namespace {

class OneByOne : public AISeries {
public:
    explicit OneByOne(const AIClient& client)
        : m_client(client)
    {}

    Result<QString> complete(const AIRequest& request, const std::stop_token& stop) override
    {
        return m_client.complete(request, stop);
    }

private:
    // Not owned, so the series must not outlive the client.
    const AIClient& m_client;
};

} // namespace

std::unique_ptr<AISeries> AIClient::series() const
{
    return std::make_unique<OneByOne>(*this);
}

} // namespace velisto
