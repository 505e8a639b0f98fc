#pragma once

#include "core/app/IDeviceKindService.h"

#include <optional>

namespace tavlo::di {
class ServiceProvider;
}

namespace tavlo::app {

// The three measures of the programme-guide grid, in points.
struct GuideMeasures {
    double RowHeight = 0;
    double PointsPerMinute = 0;
    // PointsPerMinute × 1440, the width of one day of guide time.
    double TotalWidth = 0;
};

// The guide grid's measures, fixed once per process from the device kind: kind 3 gives rows of
// 100 points and 5 points per minute, every other kind (or no device-kind service) 60 and 3.
// The first of Initialize or a read fixes them; later Initialize calls change nothing, so the
// values never move while items are laid out. Thread-safe.
class GuideLayoutMetrics {
public:
    static constexpr double kMinutesPerDay = 1440.0;

    static double RowHeight();
    static double PointsPerMinute();
    static double TotalWidth();

    // Fixes the measures from the container's IDeviceKindService (absent: the compact ones).
    // Answers whether this call fixed them.
    static bool Initialize(di::ServiceProvider& provider);

    // The measures for a device kind; none means no device-kind service.
    static GuideMeasures ForDeviceKind(std::optional<int> deviceKind);

    // Forgets the fixed measures so a test can fix them again.
    static void ResetForTesting();
};

} // namespace tavlo::app
