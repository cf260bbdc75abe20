#include "platform/camera/CameraSource.h"

#include "support/Support.h"

namespace velisto {
namespace {

TEST(CameraMode, TheBestIsTheLargestFluentOneUpTo1080p)
{
    const CameraMode vga{"yuyv422", {640, 480}, 30};
    const CameraMode jerky{"yuyv422", {1920, 1080}, 5};
    const CameraMode compressed{"mjpeg", {1920, 1080}, 30};
    const CameraMode fast{"mjpeg", {1920, 1080}, 60};
    const CameraMode raw{"nv12", {1920, 1080}, 30};
    const CameraMode huge{"mjpeg", {3840, 2160}, 30};

    EXPECT_EQ(bestCameraMode({vga, jerky, huge, fast, compressed}), compressed);
    EXPECT_EQ(bestCameraMode({compressed, raw}), raw);
    EXPECT_EQ(bestCameraMode({jerky, vga}), vga);
    EXPECT_EQ(bestCameraMode({huge}), std::nullopt);
}

} // namespace
} // namespace velisto
