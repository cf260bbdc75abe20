#pragma once

#include <QImage>

#include <memory>

namespace velisto {

/// Finds the person in a camera picture, on this machine and in a few milliseconds. For one thread at a time.
class PersonSegmenter {
public:
    PersonSegmenter();
    ~PersonSegmenter();
    Q_DISABLE_COPY_MOVE(PersonSegmenter)

    /// A picture of any other size is first stretched to this one.
    static QSize inputSize();

    /// An alpha image of `inputSize` that spans the whole picture and is opaque where the person is; a null image
    /// after a failure. The first call loads the network.
    QImage mask(const QImage& picture);

private:
    struct Network;
    std::unique_ptr<Network> m_network;
};

} // namespace velisto
