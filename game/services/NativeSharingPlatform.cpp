/*
 * Builds gallery titles whose zero-padded stamp makes copies of one title sort by time: hour 9,
 * minute 5 gives 09-05.
 */
#include "game/services/NativeSharingPlatform.h"

#include <cstdio>

std::string NativeSharingPlatform::GalleryTitle(const std::string& title, const eng::LocalDateTime& now) {
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return title + "_" + stamp;
}
