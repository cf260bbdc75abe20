#pragma once

#include <opencv2/dnn.hpp>

namespace velisto {

/// The network takes a picture of this size as RGB from 0 to 1, and gives each pixel's probability of being a person.
inline const cv::Size selfieNetSize(256, 144);

/// MediaPipe's selfie segmentation, built from the TensorFlow Lite file inside the program, which OpenCV 4.6 cannot
/// read by itself. Fails as OpenCV does, with a `cv::Exception`.
cv::dnn::Net buildSelfieNet();

} // namespace velisto
