#pragma once

#include "widgets/Form.h"

namespace velisto {

class CameraRecorder;
class Picker;
class Slider;

/// Which camera records along, and the shape, place and size of its picture on the film.
class CameraSettings : public FormSection {
public:
    explicit CameraSettings(CameraRecorder& camera);

private:
    void refresh();
    void showSize();

    CameraRecorder& m_camera;
    Picker* m_device;
    Picker* m_shape;
    Picker* m_place;
    Slider* m_size;
    Label* m_percent;
};

} // namespace velisto
