/*
 * Puts the sections of an order to a model batch by batch and hands each outcome to a callback on
 * the calling thread. Run settles at construction whether stills go along, which also limits the
 * batch size. For each batch it grabs the stills, asks and parses, with at most three requests.
 * Two things outlast a batch: the client's series, and the flag for stills, which can only go from
 * on to off.
 */
#include "ai/LektoratRunner.h"

#include "ai/FrameGrabber.h"
#include "ai/LektoratParser.h"
#include "ai/LektoratPrompt.h"

#include <algorithm>

namespace velisto::LektoratRunner {

namespace {

constexpr int largestBatchWithStills = 3;
constexpr int stillSize = 768;

using Batch = QList<LektoratInput>;

// `images` is flat and in the order of the batch; `counts` adds up to its size. The numbering in
// the prompt relies on both.
struct Stills {
    QList<QByteArray> images;
    QList<qsizetype> counts; ///< For each section of the batch.
};

QStringList idsOf(const Batch& batch)
{
    QStringList ids;
    for (const LektoratInput& section : batch)
        ids.append(section.id);
    return ids;
}

class Run {
public:
    // The client is asked about images only if there is a video. The question uses `m_stop`, as
    // `stop` has been moved from by then, so `m_stop` must stay declared before `m_sendsStills`.
    // Client and order are held by reference and must outlive the run.
    Run(const AIClient& client, const Order& order, std::stop_token stop)
        : m_client(client)
        , m_order(order)
        , m_stop(std::move(stop))
        , m_sendsStills(!order.video.isEmpty() && client.supportsImages(m_stop))
        , m_series(client.series())
    {}

    QList<Batch> batches() const
    {
        const int size = m_client.batchSize();
        return LektoratPrompt::batches(m_order.inputs, m_sendsStills ? std::min(size, largestBatchWithStills) : size);
    }

    Result<Suggestions> proposalsFor(const Batch& batch)
    {
        // The ids keep the order of the batch, because the parser may fall back on position.
        const auto parse = [ids = idsOf(batch)](const QString& answer) { return LektoratParser::parse(answer, ids); };
        const Stills stills = m_sendsStills ? stillsOf(batch) : Stills();

        // A request that fails outright is not repeated as it was; only an answer that cannot be
        // parsed is.
        const Result<QString> answer = ask(batch, stills);
        Result<Suggestions> proposals = answer.and_then(parse);
        // A model that has rambled once often does better the second time.
        if (answer && !proposals)
            proposals = ask(batch, stills).and_then(parse);
        // The stills may be what it chokes on, and then they would be again.
        if (!proposals && !stills.images.isEmpty()) {
            // Stays off for the rest of the run, so later batches grab no stills. The batches
            // already cut keep their size.
            m_sendsStills = false;
            proposals = ask(batch, {}).and_then(parse);
        }
        return proposals;
    }

private:
    Stills stillsOf(const Batch& batch) const
    {
        Stills stills;
        for (const LektoratInput& section : batch) {
            const QList<double> times = LektoratPrompt::frameTimes(section.start, section.ende);
            const QList<QByteArray> images = FrameGrabber::frames(m_order.video, times, stillSize, m_stop);
            stills.images += images;
            // Counts the frames that came back, not the times asked for, so that the numbers in
            // the prompt fit the images sent.
            stills.counts.append(images.size());
        }
        return stills;
    }

    Result<QString> ask(const Batch& batch, const Stills& stills)
    {
        // Checked before each request, so a stop also ends the repeats.
        if (m_stop.stop_requested())
            return fail(Error::cancelled());
        return m_series->complete({.system = LektoratPrompt::system(m_order.style),
                                   .user = LektoratPrompt::user(m_order.inputs, batch, m_order.cps, stills.counts),
                                   .images = stills.images,
                                   .schema = LektoratPrompt::schema(),
                                   .longestAnswer = LektoratPrompt::longestAnswer(batch, m_order.cps)},
                                  m_stop);
    }

    const AIClient& m_client;
    const Order& m_order;
    std::stop_token m_stop;
    bool m_sendsStills;
    /// What the model keeps between the batches goes at the end of the run, or at a stop.
    std::unique_ptr<AISeries> m_series;
};

} // namespace

void run(const AIClient& client, const Order& order, const std::function<void(BatchResult)>& onBatch,
         const std::stop_token& stop)
{
    Run current(client, order, stop);
    for (const Batch& batch : current.batches()) {
        const Result<Suggestions> proposals = current.proposalsFor(batch);
        // Comes before the report, so that a cancelled request does not show up as a failed batch.
        // Proposals that arrived along with the stop are dropped too.
        if (stop.stop_requested())
            return;
        if (proposals)
            onBatch({idsOf(batch), *proposals, std::nullopt});
        else
            onBatch({idsOf(batch), {}, proposals.error().description});
    }
}

} // namespace velisto::LektoratRunner
