/*
 * Scales a picture to the network's size, runs the network on it and turns the probabilities into
 * an alpha image. The network is built by the first `mask` and kept for the next.
 */
#include "platform/inference/PersonSegmenter.h"

#include "platform/inference/SelfieNet.h"

#include <mutex>

namespace velisto {

namespace {

constexpr double opaque = 255;

/// Shares the image's pixels.
cv::Mat matrixOf(QImage& image, int type)
{
    // Passes on the image's own line length, because QImage can pad its lines. The image has to
    // outlive the matrix.
    return {image.height(), image.width(), type, image.bits(), static_cast<size_t>(image.bytesPerLine())};
}

} // namespace

struct PersonSegmenter::Network {
    cv::dnn::Net net = buildSelfieNet();
};

PersonSegmenter::PersonSegmenter()
{
    // The network is too small to gain from OpenCV's thread pool, which would only compete with the codecs.
    static std::once_flag once;
    std::call_once(once, [] { cv::setNumThreads(0); });
}

// Defined here because `Network` is incomplete in the header.
PersonSegmenter::~PersonSegmenter() = default;

QSize PersonSegmenter::inputSize()
{
    return {selfieNetSize.width, selfieNetSize.height};
}

QImage PersonSegmenter::mask(const QImage& picture)
{
    if (picture.isNull())
        return {};
    QImage input = picture.scaled(inputSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB888);
    QImage mask(inputSize(), QImage::Format_Alpha8);
    try {
        if (!m_network)
            m_network = std::make_unique<Network>();
        m_network->net.setInput(cv::dnn::blobFromImage(matrixOf(input, CV_8UC3), 1 / opaque));
        const cv::Mat probability = m_network->net.forward().reshape(1, mask.height());
        // Size and type already match, so OpenCV writes straight into the image's pixels. A
        // probability of 0.8 becomes 204.
        probability.convertTo(matrixOf(mask, CV_8U), CV_8U, opaque);
    } catch (const cv::Exception&) {
        return {};
    }
    return mask;
}

} // namespace velisto
